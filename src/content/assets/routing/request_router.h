#pragma once

#include <any>
#include <memory>

#include "content/assets/caching/cache_interfaces.h"
#include "content/assets/requests/active_request_kinds.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Serves each location of a request from the instance cache, else from the preload controller, and
// else by loading or instantiating it. Main thread only.
class AssetRequestRouter final : public IAssetSystemInitializable, public ISoftResetListener {
 public:
  void Initialize(const AssetManagementContext& context) override;
  void OnSoftReset() override;

  std::shared_ptr<ActiveGetAssetRequest> GetAssetsAsync(
      const std::shared_ptr<GetAssetRequest>& request) const;

  // Does not ask the preload controller.
  std::shared_ptr<ActivePreloadAssetRequest> GetAssetsForPreloadAsync(
      const std::shared_ptr<GetAssetRequest>& request) const;

  // Raises an AssetPreloadException without a preload controller.
  void PreloadAssetsAsync(const std::shared_ptr<AssetRequest>& request,
                          const std::any& registeredOwner, AssetPreloadOptions options) const;

 private:
  std::shared_ptr<IAssetCacheController> _assetCache;
  std::shared_ptr<IAssetPreloadController> _preloadController;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
