#pragma once

#include <functional>
#include <string>

#include "boot/statemachine/abstract_state.h"

namespace Sample {

// The game's state machine: "Loading" until the condition holds, then "Playing".
class GameFlow final : public Orrin::AbstractState {
 public:
  GameFlow(std::function<bool()> isLoaded, std::function<void()> onPlaying);

  std::string Name() const override { return "GameFlow"; }
};

}  // namespace Sample
