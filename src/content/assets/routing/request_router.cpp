/*
 * Turns a request into one operation per location, in the request's order, asking the caches in
 * turn and starting a load or an instantiation only when none has the location. The two Get
 * methods share this path and differ in the caches that they pass and in the active request that
 * takes the operations. Initialize supplies both controllers, and either may be null.
 */
#include "content/assets/routing/request_router.h"

#include <initializer_list>

#include "content/assets/asset_management_context.h"
#include "content/delivery/vantory.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

// In the order in which they are asked. One that is not installed is null.
using Caches = std::initializer_list<IWithdrawableAssetCache*>;

Vantory::OperationHandle Serve(const GetAssetRequest& request, Vantory::LocationPtr location,
                               Caches caches) {
  for (IWithdrawableAssetCache* const cache : caches) {
    if (!cache) continue;
    // The first cache that has the location ends the search, so the order of the list decides
    // which one gives up its handle.
    if (auto cached = cache->WithdrawHandle(location)) return std::move(*cached);
  }
  const auto& parameters = request.InstantiationParameters();
  // Parameters belong to the whole request, which may also name assets that are not scene nodes;
  // those are loaded. The type must be SceneNode exactly, as the two descriptors are compared by
  // address.
  if (parameters && &location->ResourceType() == &Reflection::TypeOf<Engine::SceneNode>()) {
    return Vantory::InstantiateAsync(location, *parameters);
  }
  return Vantory::LoadAssetAsync(location);
}

OperationList ServeAll(const GetAssetRequest& request, Caches caches) {
  OperationList operations;
  // Only an estimate, since locations added during the loop make the list grow past it.
  operations.reserve(request.AssetsToRequest().size());
  // By index, because a new instance's components may add to the request.
  for (std::size_t i = 0; i < request.AssetsToRequest().size(); ++i) {
    operations.push_back(Serve(request, request.AssetsToRequest()[i], caches));
  }
  return operations;
}

}  // namespace

void AssetRequestRouter::Initialize(const AssetManagementContext& context) {
  _assetCache = context.AssetCache;
  _preloadController = context.AssetPreloader;
}

void AssetRequestRouter::OnSoftReset() {
  if (_assetCache) _assetCache->OnSoftReset();
  if (_preloadController) _preloadController->OnSoftReset();
}

std::shared_ptr<ActiveGetAssetRequest> AssetRequestRouter::GetAssetsAsync(
    const std::shared_ptr<GetAssetRequest>& request) const {
  // The list borrows raw pointers for the length of ServeAll, while the router's members own the
  // controllers.
  return std::make_shared<ActiveGetAssetRequest>(
      request, ServeAll(*request, {_assetCache.get(), _preloadController.get()}));
}

std::shared_ptr<ActivePreloadAssetRequest> AssetRequestRouter::GetAssetsForPreloadAsync(
    const std::shared_ptr<GetAssetRequest>& request) const {
  return std::make_shared<ActivePreloadAssetRequest>(request,
                                                     ServeAll(*request, {_assetCache.get()}));
}

void AssetRequestRouter::PreloadAssetsAsync(const std::shared_ptr<AssetRequest>& request,
                                            const std::any& registeredOwner,
                                            AssetPreloadOptions options) const {
  if (!_preloadController) {
    throw AssetPreloadException("Unable to preload assets without a preload controller");
  }
  _preloadController->PreCache(request, registeredOwner, options);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
