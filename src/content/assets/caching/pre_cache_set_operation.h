#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "content/assets/caching/cache_interfaces.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// One preload: loads locations through a request of its own, and passes the outcome on to the
// game's request. Main thread only.
class PreCacheSetOperation {
 public:
  using Registration = std::function<void(const Vantory::LocationList& locations,
                                          const std::vector<Vantory::OperationHandle>& operations)>;

  // Hands the operations to `registration` before it returns, while they may still be loading, and
  // before the game's request calls back.
  static void Execute(std::shared_ptr<AssetRequest> request, Vantory::LocationList assetsToLoad,
                      const Registration& registration);

  explicit PreCacheSetOperation(std::shared_ptr<AssetRequest> request)
      : _assetRequest(std::move(request)) {}

 private:
  void OnPreloadComplete();
  void OnPreloadFailed(const IResourceError& error);
  void PassOutcomeOn();

  std::shared_ptr<AssetRequest> _assetRequest;
  std::optional<ResourceError> _error;
  bool _hasEnded = false;
  bool _isRegistered = false;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
