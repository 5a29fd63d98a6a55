#pragma once

#include "platform/engine/component.h"

namespace Sample {

// Fills the first scene from content: the emblem, and a few boats.
class Harbour final : public Engine::Component {
 public:
  // Whether all of it is there, and its downloads have ended.
  bool IsReady() const { return _isReady; }

 private:
  void OnStart() override { StartRoutine(Fill()); }

  Engine::Routine Fill();

  bool _isReady = false;
};

}  // namespace Sample
