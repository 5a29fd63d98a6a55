/*
 * Runs the store for states with a single fixed bucket, which the constructor makes active for
 * good. An instance is detached, registered and switched off on its way in, and withdrawals hand
 * back its operation without undoing any of that.
 */
#include "content/assets/caching/asset_cache_controller.h"

#include "platform/base/errors.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

AssetCacheController::AssetCacheController() {
  // Withdrawals ask active states only, so without this line no parked instance would ever be
  // found.
  _assetCacheStore.ActiveStates().push_back(DefaultBucketId);
}

void AssetCacheController::CacheHandle(const ResourceHandle& handle) {
  if (!handle.IsSceneNode()) throw Base::NullReferenceError("Only an instance can be cached.");
  const auto node = handle.GO();
  // Detached, so that the instance does not go when its former parent is destroyed.
  node->SetParent(nullptr);
  // Before its components are disabled, so that a reset from one of them releases it.
  _assetCacheStore.RegisterAssetResource(DefaultBucketId, handle.OriginatingLocation(),
                                         handle.OriginatingVantoryHandle());
  node->SetActive(false);
}

void AssetCacheController::CleanupCurrentStateCache() {
  // The bucket stays active, so instances parked later can still be withdrawn.
  _assetCacheStore.CleanupExistStateCache(DefaultBucketId);
}

std::optional<Vantory::OperationHandle> AssetCacheController::WithdrawHandle(
    const Vantory::LocationPtr& location) {
  return _assetCacheStore.WithdrawHandleForActiveState(location);
}

std::vector<Vantory::OperationHandle> AssetCacheController::WithdrawHandles(
    const Vantory::LocationList& requested, Vantory::LocationList& remaining) {
  // With two instances parked for a location that is requested three times, two handles return and
  // the location is left once in `remaining`.
  return _assetCacheStore.WithdrawHandlesForActiveState(requested, remaining);
}

void AssetCacheController::OnSoftReset() { _assetCacheStore.OnSoftReset(); }

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
