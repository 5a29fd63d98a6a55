#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string_view>

#include "content/assets/asset_management_context.h"
#include "content/assets/caching/cache_interfaces.h"
#include "content/assets/catalog_version_update.h"
#include "content/assets/events/asset_events.h"
#include "content/assets/events/observers.h"
#include "content/assets/requests/asset_request_factory.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

class ActivePreloadAssetRequest;

// The game's way to its content:
//
//   AssetManager::GetAssetsAsync(AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>(
//       "logo", nullptr, {[](const ResourceCollection& assets, const std::any&) {
//         Show(assets.GetFirst("logo")->Resource());
//         assets.ReleaseAll();
//       }}));
//
// A request may call back before the call that issues it returns, and any callback may release,
// cancel, retry, reset or initialise. A failed get or download calls back only when one of the
// game's observers gives it up; see IObservableActiveAssetRequest.
//
// Before the first Initialize every other call raises an InvalidOperationError. Main thread only.
class AssetManager {
 public:
  // Starts the content system anew, and calls `complete` once keys can be looked up. When that
  // start fails, the failure is logged in place of the call, and Initialize may be tried again. An
  // earlier asset system is replaced without a reset: its requests run on. Raises a
  // NullReferenceError when the context lacks something that is required.
  static void Initialize(const AssetManagementContext& context,
                         std::function<void()> complete = nullptr);

  // Ends every request, releases all that requests have loaded, even what the game still holds
  // handles to, empties the caches and releases the web-request queue. Clones stay the game's to
  // release. Only Initialize brings the asset system back.
  static void SoftReset();

  // Valid until the next Initialize, which brings a new one without subscriptions.
  static EventManager& Events();

  static std::shared_ptr<IAssetSystemNvsContext> NvsContext();

  // Whether it is a key or a label, in any letter case. Like any lookup of a key, that of an
  // unknown one is logged.
  static bool DoesAssetExistInCatalog(std::string_view assetName);

  // Whether transfers of that priority wait or run. False while it is paused.
  static bool IsProcessingDownloadsOfPriority(Vantory::ResourcePriority priority);

  // Tells the observers, and so the events, how far every request and a catalog update have come.
  static void BroadcastProgress();

  // Get the assets at priority Medium and VeryHigh, and return the request. Neither blocks the
  // thread. A request without locations raises std::invalid_argument, as does such a download.
  static std::shared_ptr<AssetRequest> GetAssetsAsync(std::shared_ptr<GetAssetRequest> request);
  static std::shared_ptr<AssetRequest> GetAssetsBlockingAsync(
      std::shared_ptr<GetAssetRequest> request);

  // Bring the bundles into the cache, at priority Medium and VeryHigh. The blocking-load events
  // follow the second.
  static void DownloadAssetsAsync(std::shared_ptr<DownloadAssetRequest> request);
  static void DownloadAssetsBlockingAsync(std::shared_ptr<DownloadAssetRequest> request);

  // The same at priority Low, through the batcher when there is one. The background events follow
  // it. A failure is logged, and neither the request nor an observer hears of it.
  static void DownloadAssetsBackgroundAsync(std::shared_ptr<DownloadAssetRequest> request);

  // Pauses or resumes the transfers of priority Low. Those that run go on.
  static void SetBackgroundDownloadingActive(bool state);

  // Loads the assets ahead of need, on behalf of one of the preload controller's states. The
  // request completes with an empty collection. Raises an AssetPreloadException without a preload
  // controller, and std::bad_cast for an owner that is not of its state type.
  static void PreloadAssetsAsync(std::shared_ptr<AssetRequest> request,
                                 const std::any& registeredOwnerId,
                                 AssetPreloadOptions preloadOptions);

  // Parks an instance in the instance cache, when there is one, and releases anything else.
  static void ReleaseHandle(const ResourceHandle& handle);

  // Issues a get or download again: at VeryHigh if it ran at that, and else at Medium. A request
  // that was canceled stays canceled.
  static void RetryRequest(const ObservedRequest& failedRequest);

  // Lets the request run to its end, and then releases what it loaded instead of delivering it.
  static void CancelRequest(AssetRequest& request);

  static void CheckForAssetCatalogVersionUpdate(const CatalogVersionUpdateArgs& args);

  // For a batcher: downloads at Low, and never comes back to it.
  static void DownloadAssetsBackgroundAsyncInternal(std::shared_ptr<DownloadAssetRequest> request);

  // For a preload controller, which owns the operations of the request that this returns.
  static std::shared_ptr<ActivePreloadAssetRequest> GetAssetsForPreloaderAsync(
      std::shared_ptr<GetAssetRequest> request);
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
