#pragma once

#include "content/assets/caching/asset_cache_store.h"
#include "content/assets/caching/cache_interfaces.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// The instance cache: parks released instances, inactive and without a parent, and hands them out
// again, the oldest first. Low memory empties it, until a soft reset. Main thread only.
class AssetCacheController final : public IAssetCacheController {
 public:
  static constexpr int DefaultBucketId = 0;

  AssetCacheController();

  // Raises a NullReferenceError for a handle without a live scene node.
  void CacheHandle(const ResourceHandle& handle) override;
  void CleanupCurrentStateCache() override;

  std::optional<Vantory::OperationHandle> WithdrawHandle(
      const Vantory::LocationPtr& location) override;
  std::vector<Vantory::OperationHandle> WithdrawHandles(const Vantory::LocationList& requested,
                                                        Vantory::LocationList& remaining) override;
  void OnSoftReset() override;

 private:
  AssetCacheStore<int> _assetCacheStore;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
