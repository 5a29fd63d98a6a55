/*
 * Leads requests through the parts of the asset system. A get or download is checked, its
 * locations are given a priority and network settings, a router turns it into an active request,
 * and `Process` records that and hands it to the processor. Retries join behind the check, and
 * preloads leave this path at the router. `Initialize` has to come before the requests, and the
 * content start that it begins ends in `OnContentInitialized`. Callbacks can reset the system in
 * the middle of a call, which `_resetCount` makes visible to the code that was interrupted.
 */
#include "content/assets/asset_manager_impl.h"

#include <stdexcept>
#include <utility>

#include "content/assets/routing/background_download_batcher.h"
#include "content/assets/routing/download_router.h"
#include "content/assets/routing/location_provider.h"
#include "content/delivery/initialization.h"
#include "content/updates/download_utils.h"
#include "content/updates/remote_catalog_utils.h"
#include "content/webqueue/vell_web_request_queue.h"
#include "logging/api/vell_log.h"
#include "logging/core/log_category.h"
#include "platform/base/errors.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using Vantory::ResourcePriority;
using Vantory::VellWebRequestQueue;

// Turns a null request into an exception before anything has changed, so the callers can use the
// reference without a test of their own.
template <class Request>
Request& Require(const std::shared_ptr<Request>& request) {
  if (!request) throw Base::NullReferenceError("There is no request.");
  return *request;
}

// The gate for newly issued requests. Clearing the flag lets a request object that was canceled
// earlier be issued again. `RetryRequest` does not come through here, which is why a cancel
// outlasts a retry.
void Accept(AssetRequest& request) {
  if (!request.HasAssetsToRequest()) {
    throw std::invalid_argument(
        "Empty Asset Request was sent to the asset system. Unexpected, should be caught earlier.");
  }
  request.SetCanceled(false);
}

}  // namespace

// Checks the member, because the parameter has been moved from. The batcher is not required, so
// each use of it here tests for null.
AssetManagerImpl::AssetManagerImpl(AssetManagementContext context) : _context(std::move(context)) {
  if (!_context.NvsContext || !_context.AssetCatalogVersionUpdateModule) {
    throw Base::NullReferenceError(
        "The asset system needs an NvsContext and an AssetCatalogVersionUpdateModule.");
  }
}

// The instance must be owned by a `shared_ptr`, or `shared_from_this` throws.
void AssetManagerImpl::Initialize(std::function<void()> complete) {
  if (const auto& batcher = _context.BackgroundDownloadBatcher) {
    batcher->Initialize(_context);
    batcher->AttachObserver(_centralObserver);
  }
  _context.AssetCatalogVersionUpdateModule->Initialize(_context.PackageInBuildTag);
  _assetRequestRouter.Initialize(_context);
  _resourceLocationPreparer.Initialize(_context);
  _centralObserver->Initialize(_context);
  _resourceReleaseRouter.Initialize(_context);
  // Undone by `SoftReset`, which detaches the same observer.
  _activeAssetRequestProcessor->AttachObserver(_centralObserver);

  IAssetSystemNvsContext& settings = *_context.NvsContext;
  _settingsChanges = settings.OnValuesChanged().Subscribe([&settings] {
    VellWebRequestQueue::SetMaxRequests(settings.AssetBundleMaxParallelBackgroundRequests());
  });
  VellWebRequestQueue::Init(settings.AssetBundleMaxParallelBackgroundRequests());

  // Has to precede the start, which would otherwise meet the state of an earlier run or of a
  // failed attempt.
  Vantory::Reset();
  const auto initialization = Vantory::InitializeAsync();
  initialization.ReleaseWhenDone();
  // Holding `self` keeps this instance alive until the start is over, even if another Initialize
  // has replaced it by then.
  initialization.OnCompleted([self = shared_from_this(), complete = std::move(complete)](
                                 const auto& done) { self->OnContentInitialized(done, complete); });
}

void AssetManagerImpl::OnContentInitialized(
    const Vantory::Handle<Vantory::LocatorPtr>& initialization,
    const std::function<void()>& complete) {
  // After a reset during the start, `complete` is dropped, and the listener and the location map
  // are not set up for a run that has ended.
  if (WasReset()) return;
  if (!initialization.Succeeded()) {
    return DepotListener::DepotExceptionHandler(initialization,
                                                initialization.OperationException());
  }
  _depotListener.Initialize(_context);
  // The map must stand before `complete` runs, since that may look up keys at once. The cleaning
  // of old bundles is not waited for.
  AssetResourceLocationSynchProvider::SetupLocationMapForLocator(initialization.Result());
  Vantory::RemoteCatalogUtils::CleanOldAssetBundlesAsync(initialization.Result());
  if (complete) complete();
}

void AssetManagerImpl::SoftReset() {
  // Raised first, so that whatever the steps below call finds `WasReset()` true, and an
  // `AttemptGet` further up the stack notices the change.
  ++_resetCount;
  _depotListener.OnSoftReset();
  _assetRequestRouter.OnSoftReset();
  // Detached before the processor resets, so what the processor reports while it ends its requests
  // no longer reaches the central observer.
  _activeAssetRequestProcessor->DetachObserver(_centralObserver);
  _activeAssetRequestProcessor->OnSoftReset();
  _assetAssetRequestRecorder.OnSoftReset();
  if (_context.BackgroundDownloadBatcher) _context.BackgroundDownloadBatcher->OnSoftReset();
  // Ended before the queue is released, or a change of the settings could still set a limit on the
  // released queue.
  _settingsChanges.Dispose();
  VellWebRequestQueue::Release();
}

void AssetManagerImpl::GetAssets(const std::shared_ptr<GetAssetRequest>& request,
                                 ResourcePriority priority) {
  Accept(Require(request));
  AttemptGet(request, priority);
}

void AssetManagerImpl::DownloadAssets(const std::shared_ptr<DownloadAssetRequest>& request,
                                      ResourcePriority priority) {
  Accept(Require(request));
  AttemptDownload(request, priority);
}

void AssetManagerImpl::DownloadAssetsInBackground(
    const std::shared_ptr<DownloadAssetRequest>& request) {
  // With a batcher, only null is refused here. The check for locations and the clearing of the
  // cancel flag belong to `DownloadAssets`, which that path does not call.
  Require(request);
  if (!_context.BackgroundDownloadBatcher) return DownloadAssets(request, ResourcePriority::Low);
  _context.BackgroundDownloadBatcher->DownloadAssetsInBackground(request);
}

void AssetManagerImpl::PreloadAssets(const std::shared_ptr<AssetRequest>& request,
                                     const std::any& registeredOwnerId,
                                     AssetPreloadOptions options) {
  PrepareWithSettings(Require(request), ResourcePriority::Medium);
  // Neither recorded nor processed here. A preload controller gets its operations through
  // `GetAssetsForPreloader`, which does both.
  _assetRequestRouter.PreloadAssetsAsync(request, registeredOwnerId, options);
}

std::shared_ptr<ActivePreloadAssetRequest> AssetManagerImpl::GetAssetsForPreloader(
    const std::shared_ptr<GetAssetRequest>& request) {
  PrepareWithSettings(Require(request), ResourcePriority::Medium);
  const auto active = _assetRequestRouter.GetAssetsForPreloadAsync(request);
  // May complete the request at once, so the caller has to reckon with one that is already done.
  Process(active, ResourcePriority::Medium);
  return active;
}

// Taken by value, so the failed request stays alive here even if a callback drops the caller's
// reference to it.
void AssetManagerImpl::RetryRequest(ObservedRequest failedRequest) {
  const AssetRequestType type = Require(failedRequest).RequestType();
  // A background download that failed at Low comes back at Medium, while a blocking one stays at
  // VeryHigh.
  const ResourcePriority priority = failedRequest->Priority() == ResourcePriority::VeryHigh
                                        ? ResourcePriority::VeryHigh
                                        : ResourcePriority::Medium;
  const std::shared_ptr<AssetRequest> request = failedRequest->AssetRequest();
  if (type == AssetRequestType::Download) {
    AttemptDownload(std::static_pointer_cast<DownloadAssetRequest>(request), priority);
  } else if (type == AssetRequestType::Get) {
    AttemptGet(std::static_pointer_cast<GetAssetRequest>(request), priority);
  } else {
    VELL_LOG_ERROR(Marlo::LogCategory::Assets,
                   "Encountered an unfamiliar request type: {RequestType}", type);
  }
}

bool AssetManagerImpl::IsProcessingDownloadsOfPriority(ResourcePriority priority) const {
  const auto& waiting = VellWebRequestQueue::PriorityStatus();
  // Tested first, because transfers that already run go on through a pause and would otherwise
  // make the answer true.
  if (waiting.IsPriorityPaused(priority)) return false;
  return waiting.HasQueuedRequests(priority) ||
         VellWebRequestQueue::HasActiveRequestOfPriority(priority);
}

void AssetManagerImpl::SetBackgroundDownloadingActive(bool state) {
  if (state) {
    VellWebRequestQueue::ResumeRequests(ResourcePriority::Low);
  } else {
    VellWebRequestQueue::PauseRequests(ResourcePriority::Low);
  }
  // Told after the queue has changed, so an observer that asks the queue finds the new state.
  _centralObserver->NotifyDownloadQueueStateChanged(ResourcePriority::Low, state);
}

void AssetManagerImpl::BroadcastProgress() {
  _activeAssetRequestProcessor->BroadcastProgress();
  _context.AssetCatalogVersionUpdateModule->BroadcastProgress();
}

void AssetManagerImpl::AttemptGet(const std::shared_ptr<GetAssetRequest>& request,
                                  ResourcePriority priority) {
  // Compared as a count, so only a reset during this call matters: 0 before and 1 after ends the
  // new request, while 1 and 1 lets it go on.
  const int resetCount = _resetCount;
  PrepareWithSettings(*request, priority);
  const auto active = _assetRequestRouter.GetAssetsAsync(request);
  // A new instance's components may have reset the system, which did not know the request yet.
  if (resetCount != _resetCount) return active->OnSoftReset();
  Process(active, priority);
}

void AssetManagerImpl::AttemptDownload(const std::shared_ptr<DownloadAssetRequest>& request,
                                       ResourcePriority priority) {
  // A download asks for no retries and sets no time-out, but it follows the redirects that the
  // settings allow, as a get does.
  _resourceLocationPreparer.PrepareResourceLocations(
      {.Priority = priority, .BundleRedirectLimit = _context.NvsContext->BundleRedirectLimit()},
      request->AssetsToRequest());
  // The events follow these two by their size. A bundle keeps the size that it was first found to
  // have, so it is asked for now: a quick transfer could be in the cache before an observer asks.
  if (priority == ResourcePriority::Low || priority == ResourcePriority::VeryHigh) {
    Vantory::DownloadUtils::GetDownloadSizeAssumeSyncSuccess(request->AssetsToRequest());
  }
  Process(AssetDownloadRouter::DownloadAssetsAsync(request), priority);
}

void AssetManagerImpl::PrepareWithSettings(const AssetRequest& request, ResourcePriority priority) {
  // Read anew for each call, so a changed setting reaches the next request or retry. The values
  // below go by position: priority, retries, redirects, time-out.
  const IAssetSystemNvsContext& settings = *_context.NvsContext;
  _resourceLocationPreparer.PrepareResourceLocations(
      {priority, settings.BundleRetryCount(), settings.BundleRedirectLimit(),
       settings.DownloadTimeoutInSeconds()},
      request.AssetsToRequest());
}

void AssetManagerImpl::Process(const std::shared_ptr<ActiveAssetRequest>& request,
                               ResourcePriority priority) {
  // Set before processing, because observers may retry a failed request, and `RetryRequest` reads
  // this value to choose the new priority.
  request->SetPriority(priority);
  // Recorded first, because it may complete at once, and its callback may reset the system.
  _assetAssetRequestRecorder.Record(request);
  // Stays the last step, since a callback that runs in here may reset the system.
  _activeAssetRequestProcessor->Process(request);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
