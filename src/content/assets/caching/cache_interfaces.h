#pragma once

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "content/assets/lifecycle.h"
#include "content/assets/requests/asset_request.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Holds operations that a get request can be served from. Called on the main thread.
class IWithdrawableAssetCache : public ISoftResetListener {
 public:
  // An operation for the location, which may still be loading. The caller owns it from then on.
  virtual std::optional<Vantory::OperationHandle> WithdrawHandle(
      const Vantory::LocationPtr& location) = 0;

  // The same for each location. `remaining` is set to those that it has nothing for.
  virtual std::vector<Vantory::OperationHandle> WithdrawHandles(
      const Vantory::LocationList& requested, Vantory::LocationList& remaining) = 0;
};

class IAssetCacheController : public IWithdrawableAssetCache {
 public:
  // Takes over the reference of a handle to a live instance, which the game has released.
  virtual void CacheHandle(const ResourceHandle& handle) = 0;

  // Releases every parked instance.
  virtual void CleanupCurrentStateCache() = 0;
};

struct AssetPreloadOptions {
  // Without it, the locations that need a download are left out.
  bool IncludeDownloads = false;
};

class IAssetPreloadController : public IWithdrawableAssetCache {
 public:
  // See AssetManager::PreloadAssetsAsync.
  virtual void PreCache(const std::shared_ptr<AssetRequest>& request,
                        const std::any& registeredOwner, AssetPreloadOptions options) = 0;
};

class AssetPreloadException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
