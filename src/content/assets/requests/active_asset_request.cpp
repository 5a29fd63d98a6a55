/*
 * Carries one attempt at a request from its operations to an outcome. Start deals with finished
 * operations at once and subscribes to the others, and both ways lead to OnLoadComplete, which
 * counts successes until all are in, or fails the attempt. Once _hasReleased is set, completions
 * that still arrive are ignored.
 */
#include "content/assets/requests/active_asset_request.h"

#include <utility>

#include "content/assets/requests/vantory_resource_utils.h"
#include "content/updates/download_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

using Vantory::OperationHandle;

ActiveAssetRequest::ActiveAssetRequest(std::shared_ptr<Runtime::AssetRequest> request,
                                       OperationList operations)
    : _request(std::move(request)), _operations(std::move(operations)) {}

void ActiveAssetRequest::Start(std::weak_ptr<IActiveRequestProgressHandler> progressHandler) {
  _progressHandler = std::move(progressHandler);
  for (const OperationHandle& operation : _operations) {
    // An operation handled earlier in this loop may have failed and released them all, so the rest
    // must not be followed.
    if (_hasReleased) return;
    operation.IsDone() ? OnLoadComplete(operation) : Follow(operation);
  }
  // Without operations OnLoadComplete never runs, and 0 of 0 counts as complete.
  if (_operations.empty()) CompleteIfReady();
}

void ActiveAssetRequest::OnSoftReset() {
  _wasReset = true;
  ReleaseOperations();
}

float ActiveAssetRequest::NormalizedRequestProgress() const {
  // This also keeps an empty list away from the division below.
  if (AreAllRequestsComplete()) return 1;
  float sum = 0;
  for (const OperationHandle& operation : _operations) {
    // A failed or invalid operation adds nothing but still counts in the divisor: one at 1.0 and
    // one failed give 0.5.
    if (operation.IsValid() && operation.Status() != Vantory::OperationStatus::Failed) {
      sum += operation.PercentComplete();
    }
  }
  return sum / _operations.size();
}

std::int64_t ActiveAssetRequest::DownloadSizeBytes() const {
  if (!_downloadSizeBytes) {
    // Asked once and kept, so later calls give the same size even when part of it has been
    // downloaded since.
    _downloadSizeBytes =
        Vantory::DownloadUtils::GetDownloadSizeAssumeSyncSuccess(RequestedLocations());
  }
  return *_downloadSizeBytes;
}

void ActiveAssetRequest::OnRequestCannotBeRecovered() {
  // A copy, because the callback may drop this attempt.
  const auto request = _request;
  // RecordFailure must have run before, since the error is built from what it stored.
  request->FailRequest(ResourceError(_failedHandle.Name, _failedHandle.OperationException));
}

void ActiveAssetRequest::OnLoadComplete(const OperationHandle& operation) {
  if (_hasReleased) return;
  if (operation.Succeeded()) {
    ++_completedCount;
    ReportProgress();
    // The progress callback may have reset this attempt, so CompleteIfReady checks _hasReleased
    // again.
    CompleteIfReady();
  } else if (_status != AssetRequestStatus::Failed) {
    // The status is already Failed here when an override recorded a failure without releasing the
    // operations, as the preload does. Further failures are then dropped.
    FailRequest(operation);
  }
}

void ActiveAssetRequest::FailRequest(const OperationHandle& operation) {
  RecordFailure(operation, AssetRequestStatus::Failed);
  if (const auto handler = _progressHandler.lock()) handler->OnError(shared_from_this());
  ReleaseOperations();
}

void ActiveAssetRequest::FailInSilence(const OperationHandle& operation) {
  RecordFailure(operation, AssetRequestStatus::Processing);
  if (const auto handler = _progressHandler.lock()) handler->OnSilentFailure(shared_from_this());
  // The status still says Processing, so it is the flag set by this release that stops later
  // completions.
  ReleaseOperations();
}

void ActiveAssetRequest::RecordFailure(const OperationHandle& operation,
                                       AssetRequestStatus status) {
  _status = status;
  _failedHandle = FailedHandleData(operation);
}

void ActiveAssetRequest::ReportProgress() {
  if (_hasReleased) return;
  if (const auto handler = _progressHandler.lock()) handler->OnProgress(shared_from_this());
}

void ActiveAssetRequest::ReleaseOperations() {
  _hasReleased = true;
  // The list is emptied before the loop, so a repeated or nested call cannot release a followed
  // reference twice.
  for (const OperationHandle& operation : std::exchange(_followed, {})) operation.Release();
  for (const OperationHandle& operation : _operations) {
    VantoryResourceUtils::ReleaseHandle(operation);
  }
}

// Through a reference of its own, because a preload's references belong to a store, which may
// release them while they load.
void ActiveAssetRequest::Follow(const OperationHandle& operation) {
  const OperationHandle& followed = _followed.emplace_back(operation.Acquire());
  followed.ReleaseWhenDone();
  followed.OnCompleted(
      [self = shared_from_this()](const OperationHandle& done) { self->OnLoadComplete(done); });
}

void ActiveAssetRequest::CompleteIfReady() {
  if (_hasReleased || !AreAllRequestsComplete() || _status != AssetRequestStatus::Processing) {
    return;
  }
  // Set before the handler is called, so that a nested call cannot complete the attempt a second
  // time.
  _status = AssetRequestStatus::Complete;
  if (const auto handler = _progressHandler.lock()) handler->OnComplete(shared_from_this());
  FinalizeRequest();
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
