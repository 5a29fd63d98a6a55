#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "content/assets/caching/cached_operations.h"
#include "content/assets/lifecycle.h"
#include "platform/engine/application.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Keeps operations on behalf of states, which are values of T, and serves those of the active
// states. It releases them all when memory is low, and when it is destroyed. Main thread only.
template <class T>
class AssetCacheStore final : public ISoftResetListener {
 public:
  AssetCacheStore() = default;
  AssetCacheStore(const AssetCacheStore&) = delete;
  AssetCacheStore& operator=(const AssetCacheStore&) = delete;

  // In the order in which they are asked.
  std::vector<T>& ActiveStates() { return _activeStates; }

  // Both take the references over. The second pairs each with the location at its index.
  void RegisterAssetResource(const T& id, const Vantory::LocationPtr& location,
                             Vantory::OperationHandle handle) {
    _gameStateCachedResources[id].Add(location, std::move(handle));
  }

  void RegisterAssetResources(const T& id, const Vantory::LocationList& locations,
                              const std::vector<Vantory::OperationHandle>& handles) {
    for (std::size_t i = 0; i < handles.size(); ++i) {
      RegisterAssetResource(id, locations.at(i), handles[i]);
    }
  }

  // Asks only the first active state that has the location, even when nothing there is of use.
  std::optional<Vantory::OperationHandle> WithdrawHandleForActiveState(
      const Vantory::LocationPtr& location) {
    for (const T& state : _activeStates) {
      const auto found = _gameStateCachedResources.find(state);
      if (found != _gameStateCachedResources.end() && found->second.Contains(location)) {
        return found->second.Withdraw(location);
      }
    }
    return std::nullopt;
  }

  std::vector<Vantory::OperationHandle> WithdrawHandlesForActiveState(
      Vantory::LocationList requested, Vantory::LocationList& remaining) {
    std::vector<Vantory::OperationHandle> handles;
    remaining.clear();
    for (const Vantory::LocationPtr& location : requested) {
      const auto handle = WithdrawHandleForActiveState(location);
      handle ? handles.push_back(*handle) : remaining.push_back(location);
    }
    return handles;
  }

  // Every operation of every state. They stay the store's.
  std::vector<Vantory::OperationHandle> FetchStoreContents() const {
    std::vector<Vantory::OperationHandle> handles;
    for (const auto& [state, operations] : _gameStateCachedResources) operations.AppendTo(handles);
    return handles;
  }

  // Releases the state's operations, also those that are still loading.
  void CleanupExistStateCache(const T& exitState) {
    const auto found = _gameStateCachedResources.find(exitState);
    if (found != _gameStateCachedResources.end()) found->second.ReleaseAll();
  }

  void ClearCache() {
    // Emptied first, because a release calls into the game, which may destroy this store.
    const std::vector<Vantory::OperationHandle> handles = FetchStoreContents();
    for (auto& [state, operations] : _gameStateCachedResources) operations.ForgetAll();
    for (const Vantory::OperationHandle& handle : handles) handle.Release();
  }

  // Empties it, and from then on low memory no longer does. The active states stay.
  void OnSoftReset() override {
    _lowMemory.Dispose();
    ClearCache();
  }

 private:
  Base::OrderedMap<T, CachedOperations> _gameStateCachedResources;
  std::vector<T> _activeStates;
  Base::ScopedSubscription _lowMemory =
      Engine::Application::LowMemory().Subscribe([this] { ClearCache(); });
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
