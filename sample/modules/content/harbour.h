#pragma once

#include "content/asset_system.h"
#include "platform/engine/component.h"

namespace Sample {

// Fills the first scene from content: the emblem, a few boats, and a download in the background.
class Harbour final : public Engine::Component {
 public:
  // Whether all of it is there, and its downloads have ended.
  bool IsReady() const { return _isReady; }

 private:
  void OnStart() override { StartRoutine(Fill()); }
  void OnDestroy() override;

  Engine::Routine Fill();
  Engine::Routine ShowEmblem();
  Engine::Routine LaunchBoats();
  Engine::Routine DownloadTideTable();
  Engine::Routine ReadTideTable();
  void ShowDownload(float progress);

  Assets::ResourceCollection _emblem;
  Assets::ResourceCollection _boats;
  bool _isDownloading = false;
  bool _isReady = false;
};

}  // namespace Sample
