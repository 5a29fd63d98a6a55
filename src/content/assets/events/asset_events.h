#pragma once

#include <cstdint>

#include "content/assets/events/event_manager.h"
#include "platform/base/enum_names.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

enum class AssetDownloadStatus { Active, Paused, Complete };
TIDEWELL_ENUM(AssetDownloadStatus, Active, Paused, Complete)

struct AssetDownloadEventData {
  // In mebibytes.
  float MBToDownload() const { return static_cast<float>(BytesToDownload) * 0x1p-20f; }

  std::int64_t BytesToDownload = 0;
  float NormalizedPercentComplete = 0;  // From 0 to 1.
  AssetDownloadStatus Status = AssetDownloadStatus::Complete;
};

struct Events {
  // What AssetManager::Events() broadcasts. They follow download requests that have something to
  // download, and never get or preload requests.
  struct AssetEvents {
    using DownloadEvent = AssetSystemEvent<AssetDownloadEventData>;

    // Downloads at priority VeryHigh.
    static const DownloadEvent OnBlockingLoadProgressUpdated;
    static const DownloadEvent OnBlockingLoadStatusChanged;

    // Downloads at priority Low, and the batcher's work.
    static const DownloadEvent OnBackgroundDownloadProgressUpdated;
    static const DownloadEvent OnBackgroundDownloadStatusChanged;
  };
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
