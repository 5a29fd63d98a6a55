/*
 * Splits each accepted download into slices and sends them to the asset manager. A tracker per
 * request sends one slice, waits for its end and goes on until the locations run out or a soft
 * reset cancels it. It then finalizes the request, unless a slice failed, and has the batcher
 * unlist it. Trackers of several requests run side by side, and the observer hears of idleness
 * only when the last one has gone.
 */
#include "content/assets/routing/background_download_batcher.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "content/assets/asset_manager.h"
#include "content/updates/download_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using Vantory::DownloadUtils;

constinit int batchSize = 0;

// The callbacks of a download at Low are silent about failure, so a slice reports its end itself.
class SliceRequest final : public DownloadAssetRequest {
 public:
  void OnDownloadEnded(bool succeeded) override {
    // Cleared before the call, so that a second report does nothing and HasEnded() is already true
    // while the callback runs. The local copy keeps the tracker that it captured alive until the
    // call returns.
    if (const auto ended = std::exchange(Ended, nullptr)) ended(succeeded);
  }

  bool HasEnded() const { return !Ended; }

  std::function<void(bool succeeded)> Ended;
};

}  // namespace

// Walks through one accepted request.
class BackgroundDownloadBatcher::BackgroundDownloadProcessorTracker
    : public std::enable_shared_from_this<Tracker> {
 public:
  BackgroundDownloadProcessorTracker(std::shared_ptr<BackgroundDownloadBatcher> owner,
                                     std::shared_ptr<DownloadAssetRequest> request)
      : _owner(std::move(owner)), _originalDownloadRequest(std::move(request)) {}

  void StopAllBatching() { _cancelBatch = true; }

  // A loop, since any number of slices in a row may be cached or end at once.
  void ProcessNextBatch() {
    while (!IsProcessComplete() && !_cancelBatch) {
      Vantory::LocationList slice = TakeSlice();
      // TakeSlice has already moved the index on, so a slice with nothing to download is simply
      // skipped.
      if (DownloadUtils::GetDownloadSizeAssumeSyncSuccess(slice) == 0) continue;
      // A slice may end inside Download. Its callback then finds _isWaiting false and does
      // nothing, and this loop takes the next slice, so the stack doesn't grow with the number of
      // slices.
      _isWaiting = !Download(std::move(slice))->HasEnded();
      if (_isWaiting) return;
    }
    if (!_hasFailed) _originalDownloadRequest->FinalizeRequest(ResourceCollection::Empty());
    // Must stay the last step: it removes the tracker from the list, after which only the caller's
    // reference keeps it alive.
    _owner->AllBatchesComplete(*this);
  }

 private:
  const Vantory::LocationList& Locations() const {
    return _originalDownloadRequest->AssetsToRequest();
  }

  bool IsProcessComplete() const { return _index >= Locations().size(); }

  Vantory::LocationList TakeSlice() {
    // With 7 locations and a batch size of 3 the slices are 0 to 2, 3 to 5, and 6 alone. The
    // exchange yields the old index as the start while it stores the end as the new one.
    const std::size_t end = std::min(_index + _batchSize, Locations().size());
    return {Locations().begin() + std::exchange(_index, end), Locations().begin() + end};
  }

  std::shared_ptr<SliceRequest> Download(Vantory::LocationList slice) {
    const auto request = AssetRequestFactory::GenerateAssetRequest<SliceRequest>(std::move(slice));
    // Set before the download starts, because the slice may end during that call.
    request->Ended = [self = shared_from_this()](bool succeeded) {
      succeeded ? self->OnBatchComplete() : self->OnBatchFailed();
    };
    AssetManager::DownloadAssetsBackgroundAsyncInternal(request);
    return request;
  }

  void OnBatchFailed() {
    _hasFailed = true;
    OnBatchComplete();
  }

  void OnBatchComplete() {
    // Resumes only when ProcessNextBatch has returned to wait. Clearing the flag first lets the
    // resumed loop set it again for the next slice.
    if (std::exchange(_isWaiting, false)) ProcessNextBatch();
  }

  const std::shared_ptr<BackgroundDownloadBatcher> _owner;
  const std::shared_ptr<DownloadAssetRequest> _originalDownloadRequest;
  // Copied when the request is accepted, so a later change of the size affects only later
  // requests. It is at least 1, since smaller sizes are turned away before a tracker is made; with
  // 0 the index would never advance.
  const std::size_t _batchSize = batchSize;
  std::size_t _index = 0;
  bool _cancelBatch = false;
  bool _hasFailed = false;
  bool _isWaiting = false;
};

int BackgroundDownloadBatcher::BackgroundDownloadBatchSize() { return batchSize; }

void BackgroundDownloadBatcher::SetBackgroundDownloadBatchSize(int locations) {
  batchSize = locations;
}

void BackgroundDownloadBatcher::Initialize(const AssetManagementContext& context) {
  SetBackgroundDownloadBatchSize(context.NvsContext->AssetBundleMaxParallelBackgroundRequests());
}

void BackgroundDownloadBatcher::AttachObserver(
    std::shared_ptr<IAssetSystemCentralObserver> observer) {
  _centralObserver = std::move(observer);
}

void BackgroundDownloadBatcher::DetachObserver(
    const std::shared_ptr<IAssetSystemCentralObserver>&) {
  _centralObserver.reset();
}

void BackgroundDownloadBatcher::OnSoftReset() {
  // This only sets flags. Each tracker unlists itself later, when its slice ends, so the list
  // doesn't change during the loop.
  for (const auto& tracker : _trackers) tracker->StopAllBatching();
}

void BackgroundDownloadBatcher::DownloadAssetsInBackground(
    std::shared_ptr<DownloadAssetRequest> request) {
  if (BackgroundDownloadBatchSize() <= 0) return;
  // Adds up over overlapping requests: 100 bytes and then 50 while the first still runs make 150.
  _remainingBytes += DownloadUtils::GetDownloadSizeAssumeSyncSuccess(request->AssetsToRequest());
  // Listed before the observers hear of it, since they may reset, or add a request that is cached.
  const auto tracker = std::make_shared<Tracker>(shared_from_this(), std::move(request));
  _trackers.push_back(tracker);
  ReportState(/*isActive=*/true);
  tracker->ProcessNextBatch();
}

void BackgroundDownloadBatcher::AllBatchesComplete(const Tracker& tracker) {
  std::erase_if(_trackers, [&](const auto& listed) { return listed.get() == &tracker; });
  if (!_trackers.empty()) return;
  // Reset before the report, so that the observer is told of 0 bytes along with the idle state.
  _remainingBytes = 0;
  ReportState(/*isActive=*/false);
}

void BackgroundDownloadBatcher::ReportState(bool isActive) {
  // The local copy keeps the observer alive if it detaches itself during the call.
  if (const auto observer = _centralObserver) {
    observer->NotifyDownloadBatchProcessingStateChanged(isActive, _remainingBytes);
  }
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
