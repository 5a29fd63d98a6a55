/*
 * Holds one run together: the parts, the context that they are set up from, and the count that
 * marks the end of the run. Construction only checks the context, and `Initialize` then connects
 * the parts. Gets and downloads, new or retried, meet in the private `Attempt` methods and go on
 * to `Process`. The count is never set back, so an instance that was reset stays marked, and a new
 * run takes a new instance.
 */
#pragma once

#include <any>
#include <functional>
#include <memory>

#include "content/assets/asset_management_context.h"
#include "content/assets/catalog_version_update.h"
#include "content/assets/depot_listener.h"
#include "content/assets/events/central_observer.h"
#include "content/assets/events/event_manager.h"
#include "content/assets/requests/request_processor.h"
#include "content/assets/requests/request_recorder.h"
#include "content/assets/routing/location_preparer.h"
#include "content/assets/routing/release_router.h"
#include "content/assets/routing/request_router.h"
#include "content/resources/resource_locator.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// One run of the asset system, from an AssetManager::Initialize on. It owns the parts, and leads
// each request through them. The game uses it through AssetManager, which says what the calls do.
class AssetManagerImpl : public std::enable_shared_from_this<AssetManagerImpl> {
 public:
  // Raises a NullReferenceError when the context lacks something that is required.
  explicit AssetManagerImpl(AssetManagementContext context);

  // Call it once.
  void Initialize(std::function<void()> complete);

  void SoftReset();
  bool WasReset() const { return _resetCount > 0; }

  const AssetManagementContext& Context() const { return _context; }
  // The reference is good for as long as this instance lives.
  EventManager& Events() { return *_eventManager; }

  void GetAssets(const std::shared_ptr<GetAssetRequest>& request,
                 Vantory::ResourcePriority priority);
  void DownloadAssets(const std::shared_ptr<DownloadAssetRequest>& request,
                      Vantory::ResourcePriority priority);
  void DownloadAssetsInBackground(const std::shared_ptr<DownloadAssetRequest>& request);
  void PreloadAssets(const std::shared_ptr<AssetRequest>& request,
                     const std::any& registeredOwnerId, AssetPreloadOptions options);
  std::shared_ptr<ActivePreloadAssetRequest> GetAssetsForPreloader(
      const std::shared_ptr<GetAssetRequest>& request);

  void RetryRequest(ObservedRequest failedRequest);
  // Only sets a flag, so transfers run on. `GetAssets` and `DownloadAssets` clear it when the same
  // request is issued anew.
  void CancelRequest(AssetRequest& request) { request.SetCanceled(true); }
  void ReleaseHandle(const ResourceHandle& handle) { _resourceReleaseRouter.ReleaseHandle(handle); }

  bool IsProcessingDownloadsOfPriority(Vantory::ResourcePriority priority) const;
  void SetBackgroundDownloadingActive(bool state);
  void BroadcastProgress();

 private:
  // Runs when the content start has ended, well or badly. It calls `complete` only after a success
  // without a reset in between.
  void OnContentInitialized(const Vantory::Handle<Vantory::LocatorPtr>& initialization,
                            const std::function<void()>& complete);

  // Both attempts serve first issues and retries alike. They expect a request that is not null,
  // and leave its cancel flag as it is.
  void AttemptGet(const std::shared_ptr<GetAssetRequest>& request,
                  Vantory::ResourcePriority priority);
  void AttemptDownload(const std::shared_ptr<DownloadAssetRequest>& request,
                       Vantory::ResourcePriority priority);
  // For gets and preloads. `AttemptDownload` prepares its locations itself, with fewer settings.
  void PrepareWithSettings(const AssetRequest& request, Vantory::ResourcePriority priority);
  void Process(const std::shared_ptr<ActiveAssetRequest>& request,
               Vantory::ResourcePriority priority);

  // Declared first and so destroyed last, after the parts that were initialized from it.
  const AssetManagementContext _context;
  const std::shared_ptr<ActiveAssetRequestProcessor> _activeAssetRequestProcessor =
      std::make_shared<ActiveAssetRequestProcessor>();
  AssetRequestRecorder _assetAssetRequestRecorder;
  AssetRequestRouter _assetRequestRouter;
  DepotListener _depotListener;
  ResourceReleaseRouter _resourceReleaseRouter;
  ResourceLocationPreparer _resourceLocationPreparer;
  const std::shared_ptr<EventManager> _eventManager = std::make_shared<EventManager>();
  // Shared, because it is attached to both the processor and the batcher, and the batcher comes
  // from the context and may outlive this instance.
  const std::shared_ptr<AssetSystemCentralObserver> _centralObserver =
      std::make_shared<AssetSystemCentralObserver>();
  // Its callback holds a reference to the settings in `_context`, so it must not outlast them.
  // Being declared later, it is destroyed earlier.
  Base::ScopedSubscription _settingsChanges;
  // A number instead of a flag, so that `AttemptGet` can compare its values from before and after
  // a call.
  int _resetCount = 0;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
