#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/assets/requests/resource_collection.h"
#include "content/assets/requests/resource_error.h"
#include "content/resources/resource_location.h"
#include "platform/engine/scene_node.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// An error that either throws is reported on the console.
using RequestCompleteCallback =
    std::function<void(const ResourceCollection& assets, const std::any& context)>;
using RequestErrorCallback =
    std::function<void(const IResourceError& error, const std::any& context)>;

// What a request starts with. Either callback may be empty.
struct AssetRequestInitData {
  AssetRequestInitData(RequestCompleteCallback completeCallback = nullptr,
                       RequestErrorCallback errorCallback = nullptr, std::any context = {});

  AssetRequestInitData(RequestCompleteCallback completeCallback, RequestErrorCallback errorCallback,
                       std::optional<Engine::InstantiationParameters> parameters,
                       bool activeStateForAssetsToSetOnComplete, std::any context = {});

  RequestCompleteCallback CompleteCallback;
  RequestErrorCallback ErrorCallback;
  std::optional<Engine::InstantiationParameters> InstantiationParameters;
  std::any Context;
  bool ActiveStateForAssetsToSetOnComplete = true;
};

// Names the content that the game wants, and ends with its handles or with an error. It is made by
// AssetRequestFactory and issued through AssetManager. Main thread only.
class AssetRequest {
 public:
  AssetRequest(const AssetRequest&) = delete;
  AssetRequest& operator=(const AssetRequest&) = delete;
  virtual ~AssetRequest() = default;

  virtual void Initialize(std::uint32_t id, AssetRequestInitData data);

  // Adds the loadable assets that a key or label names: those of that type, or with null all. Of
  // the locations that have the first one's primary key, only that one is added. An unknown key is
  // logged and adds nothing. Raises an InvalidOperationError before the asset system's first
  // initialisation has completed.
  AssetRequest& AddAsset(std::string_view address, const Reflection::Type* type = nullptr);

  // The same, but adds every location of that type, without exception.
  AssetRequest& AddAssets(const std::vector<std::string>& addressList,
                          const Reflection::Type* type = nullptr);
  AssetRequest& AddAssets(std::initializer_list<std::string> addressList,
                          const Reflection::Type* type = nullptr) {
    return AddAssets(std::vector(addressList), type);
  }

  // A null location raises std::invalid_argument.
  AssetRequest& AddAsset(Vantory::LocationPtr location);
  AssetRequest& AddAssets(Vantory::LocationList locations);

  // From now on it never calls back, and what it still loads is released. What it has delivered
  // stays the game's.
  void Cancel();

  std::uint32_t Id() const { return _id; }
  const std::any& Context() const { return _context; }
  const Vantory::LocationList& AssetsToRequest() const { return _assetsToRequest; }
  bool HasAssetsToRequest() const { return !_assetsToRequest.empty(); }

  // Whether it has succeeded, or was given up.
  bool IsComplete() const { return _isComplete; }

  // Nothing until it has succeeded.
  const std::optional<Runtime::ResourceCollection>& ResourceCollection() const {
    return _resourceCollection;
  }

  // All that follows is for the asset system, not for the game.

  // Only the first call acts. It clears the callbacks. Activating the scene nodes runs their
  // components, so `isCanceled` is asked after that, and true releases instead of delivering.
  void FinalizeRequest(const Runtime::ResourceCollection& collection,
                       const std::function<bool()>& isCanceled = nullptr);

  // Keeps the callbacks, so that a retry can still complete.
  void FailRequest(const IResourceError& error);

  void ClearCallbacks();

  // It holds until the game issues the request anew, so that a retry keeps nothing loaded for
  // nobody.
  bool IsCanceled() const { return _isCanceled; }
  void SetCanceled(bool canceled) { _isCanceled = canceled; }

 protected:
  AssetRequest() = default;

  virtual void RunPreCompleteCallbackFinalizationTasks() {}
  virtual void RunPostCompleteCallbackFinalizationTasks() {}

 private:
  std::uint32_t _id = 0;
  std::any _context;
  bool _isComplete = false;
  bool _isCanceled = false;
  Vantory::LocationList _assetsToRequest;
  RequestCompleteCallback _completeCallback;
  RequestErrorCallback _errorCallback;
  std::optional<Runtime::ResourceCollection> _resourceCollection;
};

// Loads assets. With instantiation parameters it makes instances of the node templates among them.
// What a cache holds for a location is delivered in place of either, just as it is: a parked
// instance comes without a parent, and a preloaded template comes as the template.
class GetAssetRequest : public AssetRequest {
 public:
  void Initialize(std::uint32_t id, AssetRequestInitData data) override;

  // What every scene node is set to, just before it is delivered.
  bool ActiveStateForAssetsToSetOnComplete() const { return _activeStateOnComplete; }

  const std::optional<Engine::InstantiationParameters>& InstantiationParameters() const {
    return _instantiationParameters;
  }

 protected:
  void RunPreCompleteCallbackFinalizationTasks() override;

 private:
  bool _activeStateOnComplete = true;
  std::optional<Engine::InstantiationParameters> _instantiationParameters;
};

// Brings the assets' bundles into the cache. It completes with an empty collection.
class DownloadAssetRequest : public AssetRequest {
 public:
  // For the asset system: called after every attempt, also one that makes no callback because it
  // failed at Low, was canceled or was cut off by a soft reset.
  virtual void OnDownloadEnded(bool /*succeeded*/) {}
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
