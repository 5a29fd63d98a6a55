/*
 * Ends a valid handle's reference and, when it is a blueprint instance and a cache is installed,
 * parks the instance there under a new reference.
 */
#include "content/assets/routing/release_router.h"

#include "content/assets/asset_management_context.h"
#include "content/delivery/instances.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void ResourceReleaseRouter::Initialize(const AssetManagementContext& context) {
  _assetCache = context.AssetCache;
}

void ResourceReleaseRouter::ReleaseHandle(const ResourceHandle& handle) const {
  const Vantory::OperationHandle& operation = handle.OriginatingVantoryHandle();
  if (!operation.IsValid()) return;
  if (!handle.IsSceneNode()) return operation.Release();
  if (!handle.IsOriginalResourceHandle()) handle.GO()->Destroy();
  // Initialize may have found no cache, so a null one is normal and the instance simply goes back.
  if (!_assetCache || !handle.IsBlueprintInstance()) return operation.Release();

  // The cache gets a new reference, so that no earlier holder can reach the next user's instance.
  const Vantory::NodeHandle parked(operation.Acquire());
  // Released only after Acquire, so the instance has a reference throughout the move.
  operation.Release();
  Vantory::TrackInstance(parked);
  _assetCache->CacheHandle(ResourceHandle(parked, handle.OriginatingLocation()));
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
