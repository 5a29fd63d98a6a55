#pragma once

#include <memory>

#include "content/assets/caching/cache_interfaces.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Decides where a released handle goes: a live instance to the instance cache, when there is one,
// and all else back to the content system. Main thread only.
class ResourceReleaseRouter final : public IAssetSystemInitializable {
 public:
  void Initialize(const AssetManagementContext& context) override;

  // Ends the handle's reference either way, so that a second release does nothing.
  void ReleaseHandle(const ResourceHandle& handle) const;

 private:
  std::shared_ptr<IAssetCacheController> _assetCache;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
