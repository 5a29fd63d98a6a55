/*
 * Turns request notifications into the download events that AssetManager::Events() broadcasts. The
 * common base filters requests by type, priority and size, holds the event data and sends status
 * and progress. One observer averages the progress of single requests and ends its cycle when none
 * is unfinished. The other weighs the bytes of completed requests against the batch's total, and
 * takes the start and end of its cycle from the batch notices.
 */
#include "content/assets/events/progress_observers.h"

#include "content/assets/asset_manager.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

DownloadEventSource::DownloadEventSource(Vantory::ResourcePriority priorityToListenFor,
                                         const DownloadEvent& progressEvent,
                                         const DownloadEvent& statusEvent)
    : _priorityToListenFor(priorityToListenFor),
      _progressEvent(progressEvent),
      _statusEvent(statusEvent) {}

void DownloadEventSource::NotifyDownloadQueueStateChanged(Vantory::ResourcePriority priority,
                                                          bool isActive) {
  if (priority != _priorityToListenFor) return;
  BroadcastStatus(isActive ? AssetDownloadStatus::Active : AssetDownloadStatus::Paused);
}

// A request with nothing to download is left out, so it neither starts a cycle nor holds one open.
bool DownloadEventSource::Admits(const ObservedRequest& request) const {
  return request->RequestType() == AssetRequestType::Download &&
         request->Priority() == _priorityToListenFor && request->DownloadSizeBytes() > 0;
}

bool DownloadEventSource::Enlist(const ObservedRequest& request) {
  // An id that is already present is left as it is and yields false, so a request announced twice
  // counts once.
  return Admits(request) && _activeRequests.try_emplace(request->Id(), request).second;
}

void DownloadEventSource::AnnounceIfFirst() {
  // Called just after a request was enlisted, so a size of 1 means that there was none before it.
  // A second request makes it 2 and is not announced.
  if (_activeRequests.size() > 1) return;
  BroadcastStatus(AssetDownloadStatus::Active);
  BroadcastProgress();
}

// Both pass a copy, because a callback may change the data for the next broadcast.
void DownloadEventSource::BroadcastStatus(AssetDownloadStatus status) {
  _data.Status = status;
  AssetManager::Events().Broadcast(_statusEvent, AssetDownloadEventData(_data));
}

void DownloadEventSource::BroadcastProgress() const {
  AssetManager::Events().Broadcast(_progressEvent, AssetDownloadEventData(_data));
}

void AssetDownloadProgressObserver::NotifyAssetRequestCreated(const ObservedRequest& request) {
  if (!Enlist(request)) return;
  // Two collections are needed: a finished request stays in _activeRequests, so that its progress
  // still counts in the average, while this set tells when the cycle is over.
  _unfinishedRequests.insert(request->Id());
  _data.BytesToDownload += request->DownloadSizeBytes();
  _data.Status = AssetDownloadStatus::Active;
  AnnounceIfFirst();
}

void AssetDownloadProgressObserver::NotifyAssetRequestCompleted(const ObservedRequest& request) {
  // The erase returns 0 for a request that is unknown or already finished, so a repeated notice
  // changes nothing.
  if (!Admits(request) || !_unfinishedRequests.erase(request->Id())) return;
  UpdateAverage();
  EndCycleIfDone();
}

void AssetDownloadProgressObserver::NotifyAssetRequestFailed(const ObservedRequest& request) {
  if (!Admits(request) || !_unfinishedRequests.erase(request->Id())) return;
  // A failed request leaves the total and the average: with 30 and 70 bytes enlisted, the failure
  // of the second takes 70 off the total.
  _data.BytesToDownload -= request->DownloadSizeBytes();
  _activeRequests.erase(request->Id());
  EndCycleIfDone();
}

void AssetDownloadProgressObserver::NotifyAssetRequestProgress(const ObservedRequest& request) {
  if (!Admits(request)) return;
  UpdateAverage();
  BroadcastProgress();
}

void AssetDownloadProgressObserver::UpdateAverage() {
  if (!AreDownloadsActive()) return;
  float sum = 0;
  for (const auto& [id, request] : _activeRequests) sum += request->NormalizedRequestProgress();
  // Requests weigh the same whatever their size: one at 1 and one at 0.5 give 0.75. A third that
  // joins at 0 brings the value down to 0.5.
  _data.NormalizedPercentComplete = sum / _activeRequests.size();
}

void AssetDownloadProgressObserver::EndCycleIfDone() {
  if (!_unfinishedRequests.empty()) return;
  // Cleared before the broadcast, so that a request created by a callback counts as the first of a
  // new cycle.
  _activeRequests.clear();
  BroadcastStatus(AssetDownloadStatus::Complete);
}

void BackgroundDownloadProgressObserver::NotifyAssetRequestCreated(const ObservedRequest& request) {
  // Adds nothing to the total, which comes from the batch notice.
  if (Enlist(request)) AnnounceIfFirst();
}

void BackgroundDownloadProgressObserver::NotifyAssetRequestCompleted(
    const ObservedRequest& request) {
  if (!Admits(request) || !_activeRequests.contains(request->Id())) return;
  // With a total of 100 bytes, two requests of 40 give 0.8, and a third gives 120, which is
  // reported as 1. A total of 0 also gives 1, so nothing is divided by zero.
  _bytesDownloaded += request->DownloadSizeBytes();
  // A bundle that two slices share counts in both, and only once in the total.
  _data.NormalizedPercentComplete =
      _bytesDownloaded < _data.BytesToDownload
          ? static_cast<float>(_bytesDownloaded) / static_cast<float>(_data.BytesToDownload)
          : 1;
  BroadcastProgress();
}

void BackgroundDownloadProgressObserver::NotifyDownloadQueueStateChanged(
    Vantory::ResourcePriority priority, bool isActive) {
  // With no batch under way, a pause or resume is not announced, because it would replace Complete
  // by Paused or Active.
  if (_data.Status == AssetDownloadStatus::Complete) return;
  DownloadEventSource::NotifyDownloadQueueStateChanged(priority, isActive);
}

void BackgroundDownloadProgressObserver::NotifyDownloadBatchProcessingStateChanged(
    bool isActive, std::int64_t bytes) {
  // Replaces the total and does not add to it.
  _data.BytesToDownload = bytes;
  if (isActive) {
    _bytesDownloaded = 0;
  } else {
    // Forgets the requests of the batch, so the next one enlisted is announced as a first one
    // again.
    _activeRequests.clear();
  }
  BroadcastStatus(isActive ? AssetDownloadStatus::Active : AssetDownloadStatus::Complete);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
