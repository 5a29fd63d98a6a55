/*
 * Gives the game one entry point to the asset system and forwards its calls to the current
 * AssetManagerImpl. Initialize must come first, since Current() throws until a manager has been
 * set. The get and download calls differ mainly in the priority they pass on.
 * DoesAssetExistInCatalog asks the location provider directly and does not go through Current().
 */
#include "content/assets/asset_manager.h"

#include <utility>
#include <vector>

#include "content/assets/asset_manager_impl.h"
#include "content/assets/routing/location_provider.h"
#include "platform/base/errors.h"
#include "platform/base/immortal.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using Vantory::ResourcePriority;

struct State {
  std::shared_ptr<AssetManagerImpl> Current;

  // Those that were replaced without a reset, and so can still be called.
  std::vector<std::shared_ptr<AssetManagerImpl>> Replaced;
};

// Built on first use, so callers do not depend on the order in which static objects are
// initialised.
State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

// By value, so that it outlasts a call during which the game initialises again.
std::shared_ptr<AssetManagerImpl> Current() {
  if (!TheState().Current) {
    throw Base::InvalidOperationError("The asset system is not initialised.");
  }
  return TheState().Current;
}

}  // namespace

// The new manager is constructed before anything is replaced, so a constructor that throws leaves
// the current one in place. It becomes current before its own Initialize runs, so calls made to
// this class in the meantime, also from the completion callback, already reach it.
void AssetManager::Initialize(const AssetManagementContext& context,
                              std::function<void()> complete) {
  const auto next = std::make_shared<AssetManagerImpl>(context);
  const auto previous = std::exchange(TheState().Current, next);
  // Initialising twice without a reset keeps the first manager alive here. After a reset it is not
  // kept, and goes when its last owner lets go of it. On the very first call there is none to
  // keep.
  if (previous && !previous->WasReset()) TheState().Replaced.push_back(previous);
  next->Initialize(std::move(complete));
}

// The manager stays current after its reset, so later calls still reach it until Initialize
// replaces it.
void AssetManager::SoftReset() { Current()->SoftReset(); }

// Asks the manager that is current at the time of the call. A reference obtained before another
// Initialize came from the earlier manager.
EventManager& AssetManager::Events() { return Current()->Events(); }

std::shared_ptr<IAssetSystemNvsContext> AssetManager::NvsContext() {
  return Current()->Context().NvsContext;
}

bool AssetManager::DoesAssetExistInCatalog(std::string_view assetName) {
  // A name counts as existing when the provider finds at least one location for it.
  return !AssetResourceLocationSynchProvider::ProvideResourceLocationsForKey(assetName)->empty();
}

bool AssetManager::IsProcessingDownloadsOfPriority(ResourcePriority priority) {
  return Current()->IsProcessingDownloadsOfPriority(priority);
}

void AssetManager::BroadcastProgress() { Current()->BroadcastProgress(); }

std::shared_ptr<AssetRequest> AssetManager::GetAssetsAsync(
    std::shared_ptr<GetAssetRequest> request) {
  // The caller gets back the very request it passed in, now as the base type, and can follow the
  // work on it.
  Current()->GetAssets(request, ResourcePriority::Medium);
  return request;
}

std::shared_ptr<AssetRequest> AssetManager::GetAssetsBlockingAsync(
    std::shared_ptr<GetAssetRequest> request) {
  // Differs from GetAssetsAsync only in the priority, which is VeryHigh and not Medium.
  Current()->GetAssets(request, ResourcePriority::VeryHigh);
  return request;
}

void AssetManager::DownloadAssetsAsync(std::shared_ptr<DownloadAssetRequest> request) {
  Current()->DownloadAssets(request, ResourcePriority::Medium);
}

void AssetManager::DownloadAssetsBlockingAsync(std::shared_ptr<DownloadAssetRequest> request) {
  Current()->DownloadAssets(request, ResourcePriority::VeryHigh);
}

void AssetManager::DownloadAssetsBackgroundAsync(std::shared_ptr<DownloadAssetRequest> request) {
  // Passes no priority and takes a path of its own in the manager, apart from the other downloads.
  Current()->DownloadAssetsInBackground(request);
}

void AssetManager::SetBackgroundDownloadingActive(bool state) {
  Current()->SetBackgroundDownloadingActive(state);
}

void AssetManager::PreloadAssetsAsync(std::shared_ptr<AssetRequest> request,
                                      const std::any& registeredOwnerId,
                                      AssetPreloadOptions preloadOptions) {
  Current()->PreloadAssets(request, registeredOwnerId, preloadOptions);
}

void AssetManager::ReleaseHandle(const ResourceHandle& handle) { Current()->ReleaseHandle(handle); }

void AssetManager::RetryRequest(const ObservedRequest& failedRequest) {
  Current()->RetryRequest(failedRequest);
}

void AssetManager::CancelRequest(AssetRequest& request) { Current()->CancelRequest(request); }

void AssetManager::CheckForAssetCatalogVersionUpdate(const CatalogVersionUpdateArgs& args) {
  // Used without a null check, because the context requires this module to be set.
  Current()->Context().AssetCatalogVersionUpdateModule->CheckForAssetCatalogVersionUpdate(args);
}

void AssetManager::DownloadAssetsBackgroundAsyncInternal(
    std::shared_ptr<DownloadAssetRequest> request) {
  // Unlike DownloadAssetsBackgroundAsync, this enters the ordinary download path, at Low and so
  // behind the Medium and VeryHigh of the calls above.
  Current()->DownloadAssets(request, ResourcePriority::Low);
}

std::shared_ptr<ActivePreloadAssetRequest> AssetManager::GetAssetsForPreloaderAsync(
    std::shared_ptr<GetAssetRequest> request) {
  // Returns the object that the manager makes for the preload, and not the request itself as the
  // other get calls do.
  return Current()->GetAssetsForPreloader(request);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
