#pragma once

#include <algorithm>
#include <any>
#include <memory>
#include <utility>

#include "content/assets/caching/asset_cache_store.h"
#include "content/assets/caching/cache_interfaces.h"
#include "content/assets/caching/pre_cache_set_operation.h"
#include "content/assets/routing/request_filterer.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Loads content ahead of need on behalf of the game's states, which are values of T. While a state
// is entered, get requests are served from what was preloaded for it; leaving it releases the rest.
// Low memory releases everything, until a soft reset. Main thread only.
template <class T>
class AssetPreloadController final : public IAssetPreloadController {
 public:
  // A state that is entered twice is active until it has been left twice.
  void StateEntered(T newState) { _assetCacheStore.ActiveStates().push_back(std::move(newState)); }

  void StateExited(const T& exitState) {
    _assetCacheStore.CleanupExistStateCache(exitState);
    std::vector<T>& states = _assetCacheStore.ActiveStates();
    if (const auto found = std::ranges::find(states, exitState); found != states.end()) {
      states.erase(found);
    }
  }

  void PreCache(const std::shared_ptr<AssetRequest>& request, const std::any& registeredOwner,
                AssetPreloadOptions options) override {
    const T owner = std::any_cast<T>(registeredOwner);
    Vantory::LocationList locations = request->AssetsToRequest();
    if (!options.IncludeDownloads) {
      locations = AssetRequestFilterer::FilterOutLocations(std::move(locations),
                                                           AssetRequestFilterer::RemoveDownloads);
      if (locations.empty()) return request->FinalizeRequest(ResourceCollection::Empty());
    }
    PreCache(request, std::move(locations), owner);
  }

  // Preloads those locations, and ends the request as they do.
  void PreCache(std::shared_ptr<AssetRequest> request, Vantory::LocationList filteredLocations,
                const T& registeredOwner) {
    PreCacheSetOperation::Execute(std::move(request), std::move(filteredLocations),
                                  [&](const auto& locations, const auto& operations) {
                                    _assetCacheStore.RegisterAssetResources(registeredOwner,
                                                                            locations, operations);
                                  });
  }

  std::optional<Vantory::OperationHandle> WithdrawHandle(
      const Vantory::LocationPtr& location) override {
    return _assetCacheStore.WithdrawHandleForActiveState(location);
  }

  std::vector<Vantory::OperationHandle> WithdrawHandles(const Vantory::LocationList& requested,
                                                        Vantory::LocationList& remaining) override {
    return _assetCacheStore.WithdrawHandlesForActiveState(requested, remaining);
  }

  void OnSoftReset() override { _assetCacheStore.OnSoftReset(); }

 private:
  AssetCacheStore<T> _assetCacheStore;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
