#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/assets/lifecycle.h"
#include "content/assets/requests/observable_request.h"
#include "content/resources/diagnostics.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// An observer implements any of the three interfaces below, and overrides what it cares for. It is
// called on the main thread. An error that it throws is reported on the console.
class IAssetSystemObserver {
 public:
  virtual ~IAssetSystemObserver() = default;
};

class IActiveAssetRequestObserver : public virtual IAssetSystemObserver {
 public:
  virtual void NotifyAssetRequestCreated(const ObservedRequest&) {}

  // Before the request's own callback.
  virtual void NotifyAssetRequestCompleted(const ObservedRequest&) {}

  // Not for a preload, nor for a download at priority Low.
  virtual void NotifyAssetRequestFailed(const ObservedRequest&) {}

  // For each operation that has loaded, for each bundle that has been downloaded, and on
  // AssetManager::BroadcastProgress.
  virtual void NotifyAssetRequestProgress(const ObservedRequest&) {}
};

class IBackgroundDownloadStatusObserver : public virtual IAssetSystemObserver {
 public:
  // The game has resumed or paused that priority.
  virtual void NotifyDownloadQueueStateChanged(Vantory::ResourcePriority, bool /*isActive*/) {}

  // The batcher has accepted a request, or has become idle.
  virtual void NotifyDownloadBatchProcessingStateChanged(bool /*isActive*/,
                                                         std::int64_t /*bytes*/) {}
};

// Hears of every operation of the content system, for the rest of the process.
class IVantoryEventObserver : public virtual IAssetSystemObserver {
 public:
  virtual void NotifyEvent(const Vantory::DiagnosticEvent& event) = 0;
};

class IAllAssetSystemObservers : public IActiveAssetRequestObserver,
                                 public IBackgroundDownloadStatusObserver {};

// Passes each notification on to the observers that implement its interface, in their order.
class IAssetSystemCentralObserver : public IAllAssetSystemObservers,
                                    public IAssetSystemInitializable {
 public:
  virtual void AddObserver(const std::shared_ptr<IAssetSystemObserver>& observer) = 0;

  // A failure that the game is not to hear of, so that the download events still end their cycle.
  virtual void NotifyBuiltInObserversOfFailure(const ObservedRequest& request) = 0;

  void AddObservers(const std::vector<std::shared_ptr<IAssetSystemObserver>>& observers) {
    for (const auto& observer : observers) AddObserver(observer);
  }
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
