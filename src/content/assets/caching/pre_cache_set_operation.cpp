/*
 * Runs a preload as a get request of its own and reports its end on the caller's request. The
 * outcome is passed on only when two things have happened: the load has ended, and the
 * registration callback has returned. Each sets its own flag and then tries PassOutcomeOn, so
 * either order works.
 */
#include "content/assets/caching/pre_cache_set_operation.h"

#include <utility>

#include "content/assets/asset_manager.h"
#include "content/assets/requests/active_request_kinds.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void PreCacheSetOperation::Execute(std::shared_ptr<AssetRequest> request,
                                   Vantory::LocationList assetsToLoad,
                                   const Registration& registration) {
  // Both callbacks below capture this pointer, which keeps the object alive after Execute has
  // returned.
  const auto self = std::make_shared<PreCacheSetOperation>(std::move(request));
  const auto active = AssetManager::GetAssetsForPreloaderAsync(
      AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>(
          std::move(assetsToLoad),
          {[self](const ResourceCollection&, const std::any&) { self->OnPreloadComplete(); },
           [self](const IResourceError& error, const std::any&) {
             self->OnPreloadFailed(error);
           }}));
  registration(active->RequestedLocations(), active->AsyncOpHandles());
  self->_isRegistered = true;
  // Passes on the outcome of a load that ended before the registration was done. If it is still
  // loading, this call does nothing.
  self->PassOutcomeOn();
}

void PreCacheSetOperation::OnPreloadComplete() {
  _hasEnded = true;
  PassOutcomeOn();
}

void PreCacheSetOperation::OnPreloadFailed(const IResourceError& error) {
  _hasEnded = true;
  _error.emplace(error.ResourceName(), error.ErrorMessage(),
                 static_cast<ResourceError::ResourceErrorType>(error.ErrorCode()));
  PassOutcomeOn();
}

// The game's callback may get the assets or leave their state, so they must be in the store first.
void PreCacheSetOperation::PassOutcomeOn() {
  if (!_hasEnded || !_isRegistered) return;
  if (_error) return _assetRequest->FailRequest(*_error);
  // A successful preload hands over an empty collection, not the loaded assets.
  _assetRequest->FinalizeRequest(ResourceCollection::Empty());
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
