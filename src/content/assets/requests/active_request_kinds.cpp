/*
 * Gives gets, preloads and downloads their own endings on top of the counting in
 * ActiveAssetRequest. A get hands over a collection of handles, while the other two finish with an
 * empty one. They also differ in failure: a preload fails the game's request directly, and a
 * download of low priority ends in silence.
 */
#include "content/assets/requests/active_request_kinds.h"

#include <utility>

#include "content/assets/requests/vantory_resource_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using Vantory::OperationHandle;

// A node has been active once, and so its components were created, before it is delivered.
void HideResult(const OperationHandle& operation) {
  const auto node = VantoryResourceUtils::SceneNodeOf(operation);
  // This runs before success is checked, so a failed operation comes through here too.
  if (!Engine::IsAlive(node)) return;
  if (!node->ActiveSelf()) node->SetActive(true);
  node->SetActive(false);
}

}  // namespace

void ActiveGetAssetRequest::OnLoadComplete(const OperationHandle& operation) {
  // Hiding comes first, because the base call may complete the request and hand the node over.
  HideResult(operation);
  ActiveAssetRequest::OnLoadComplete(operation);
}

void ActiveGetAssetRequest::FinalizeRequest() {
  const auto handles = std::make_shared<ResourceCollectionImpl>();
  for (std::size_t i = 0; i < AsyncOpHandles().size(); ++i) {
    // Operation i belongs to location i, so both lists must have the same order and length.
    const Vantory::LocationPtr& location = RequestedLocations()[i];
    handles->Add(location->PrimaryKey(),
                 std::make_shared<ResourceHandle>(AsyncOpHandles()[i], location));
  }
  const ResourceCollection collection(handles);
  // A request that was issued twice takes only its first result.
  if (Canceled() || AssetRequest()->ResourceCollection()) return collection.ReleaseAll();
  // Cancellation is passed as a function, so that each call gives the state at that moment.
  AssetRequest()->FinalizeRequest(collection, [this] { return Canceled(); });
}

void ActivePreloadAssetRequest::OnLoadComplete(const OperationHandle& operation) {
  HideResult(operation);
  ActiveAssetRequest::OnLoadComplete(operation);
}

void ActivePreloadAssetRequest::FinalizeRequest() {
  // Only a canceled preload releases its operations here. Otherwise they are kept after the
  // request has finished.
  if (Canceled()) return ReleaseOperations();
  AssetRequest()->FinalizeRequest(ResourceCollection::Empty());
}

void ActivePreloadAssetRequest::FailRequest(const OperationHandle& operation) {
  // The failure is recorded first because the next call builds its error from it. The handler's
  // OnError is not called, and the other operations are not released.
  RecordFailure(operation, AssetRequestStatus::Failed);
  OnRequestCannotBeRecovered();
}

// The base takes over the caller's reference, and _download acquires a second one, so the outcome
// can still be read after the base has released its own.
ActiveDownloadAssetRequest::ActiveDownloadAssetRequest(
    const std::shared_ptr<DownloadAssetRequest>& request, const OperationHandle& download,
    AssetDownloadCallbackRouter progressNotifier)
    : ActiveAssetRequest(request, {download}),
      _download(download.Acquire()),
      _progressNotifier(std::move(progressNotifier)) {}

void ActiveDownloadAssetRequest::Start(
    std::weak_ptr<IActiveRequestProgressHandler> progressHandler) {
  // Subscribed before the base starts, since a download that is already done is dealt with during
  // that call.
  _progressRelay =
      _progressNotifier.ClientProgressCallback().Subscribe([this] { ReportProgress(); });
  ActiveAssetRequest::Start(std::move(progressHandler));
  // The captured pointer keeps this object alive until the download ends, which the relay above
  // needs because it holds only a raw this.
  _download.OnCompleted([this, keepAlive = shared_from_this()](auto&) { OnDownloadEnded(); });
}

void ActiveDownloadAssetRequest::FinalizeRequest() {
  ReleaseOperations();
  if (!Canceled()) AssetRequest()->FinalizeRequest(ResourceCollection::Empty());
}

void ActiveDownloadAssetRequest::FailRequest(const OperationHandle& operation) {
  // Low is also the priority of an attempt for which SetPriority was never called.
  if (Priority() != Vantory::ResourcePriority::Low) {
    return ActiveAssetRequest::FailRequest(operation);
  }
  FailInSilence(operation);
}

void ActiveDownloadAssetRequest::OnDownloadEnded() {
  // The outcome is read before the reference that it is read through is released.
  const bool succeeded = _download.Succeeded();
  _progressRelay.Dispose();
  _download.Release();
  // The cast holds because the constructor accepts only a DownloadAssetRequest. The request is
  // told even if it was canceled.
  static_cast<DownloadAssetRequest&>(*AssetRequest()).OnDownloadEnded(succeeded);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
