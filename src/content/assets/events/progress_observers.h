#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "content/assets/events/asset_events.h"
#include "content/assets/events/observers.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Turns the downloads of one priority into a progress event and a status event, which it broadcasts
// through AssetManager::Events().
class DownloadEventSource : public IAllAssetSystemObservers {
 public:
  using DownloadEvent = Events::AssetEvents::DownloadEvent;

  DownloadEventSource(Vantory::ResourcePriority priorityToListenFor,
                      const DownloadEvent& progressEvent, const DownloadEvent& statusEvent);

  bool AreDownloadsActive() const { return !_activeRequests.empty(); }

  void NotifyDownloadQueueStateChanged(Vantory::ResourcePriority priority, bool isActive) override;

 protected:
  // Whether it is a download of this priority, with something to download.
  bool Admits(const ObservedRequest& request) const;

  // Returns false for a request that is not admitted, or is listed already.
  bool Enlist(const ObservedRequest& request);

  // Broadcasts both events, when the request that was just enlisted is the only one.
  void AnnounceIfFirst();

  void BroadcastStatus(AssetDownloadStatus status);
  void BroadcastProgress() const;

  AssetDownloadEventData _data;
  std::map<std::uint32_t, ObservedRequest> _activeRequests;

 private:
  Vantory::ResourcePriority _priorityToListenFor;
  const DownloadEvent& _progressEvent;
  const DownloadEvent& _statusEvent;
};

// A cycle lasts from its first request until none is unfinished, and its progress is their average.
// The bytes and the progress carry over into the next cycle.
class AssetDownloadProgressObserver final : public DownloadEventSource {
 public:
  using DownloadEventSource::DownloadEventSource;

  void NotifyAssetRequestCreated(const ObservedRequest& request) override;
  void NotifyAssetRequestCompleted(const ObservedRequest& request) override;
  void NotifyAssetRequestFailed(const ObservedRequest& request) override;
  void NotifyAssetRequestProgress(const ObservedRequest& request) override;

 private:
  void UpdateAverage();
  void EndCycleIfDone();

  std::set<std::uint32_t> _unfinishedRequests;
};

// Follows a batcher. Its progress is the share of the accepted bytes in slices that have completed.
class BackgroundDownloadProgressObserver final : public DownloadEventSource {
 public:
  BackgroundDownloadProgressObserver(const DownloadEvent& progressEvent,
                                     const DownloadEvent& statusEvent)
      : DownloadEventSource(Vantory::ResourcePriority::Low, progressEvent, statusEvent) {}

  void NotifyAssetRequestCreated(const ObservedRequest& request) override;
  void NotifyAssetRequestCompleted(const ObservedRequest& request) override;
  void NotifyDownloadQueueStateChanged(Vantory::ResourcePriority priority, bool isActive) override;
  void NotifyDownloadBatchProcessingStateChanged(bool isActive, std::int64_t bytes) override;

 private:
  std::int64_t _bytesDownloaded = 0;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
