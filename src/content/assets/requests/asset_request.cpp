/*
 * Takes a request from its start data and locations to its outcome. Every way of adding assets
 * ends in one location list, kept in the order of the calls. FinalizeRequest stores the
 * collection, lets the subclass hook work on it, and then delivers or releases it. FailRequest
 * stores no collection, and that is what leaves the request open for another attempt.
 * GetAssetRequest uses the hook to set the active state of its scene nodes.
 */
#include "content/assets/requests/asset_request.h"

#include <stdexcept>

#include "content/assets/asset_manager.h"
#include "content/assets/routing/location_provider.h"
#include "platform/engine/console.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Leaves the instantiation parameters unset and the active state at its default, true.
AssetRequestInitData::AssetRequestInitData(RequestCompleteCallback completeCallback,
                                           RequestErrorCallback errorCallback, std::any context)
    : CompleteCallback(std::move(completeCallback)),
      ErrorCallback(std::move(errorCallback)),
      Context(std::move(context)) {}

AssetRequestInitData::AssetRequestInitData(
    RequestCompleteCallback completeCallback, RequestErrorCallback errorCallback,
    std::optional<Engine::InstantiationParameters> parameters,
    bool activeStateForAssetsToSetOnComplete, std::any context)
    : CompleteCallback(std::move(completeCallback)),
      ErrorCallback(std::move(errorCallback)),
      InstantiationParameters(std::move(parameters)),
      Context(std::move(context)),
      ActiveStateForAssetsToSetOnComplete(activeStateForAssetsToSetOnComplete) {}

void AssetRequest::Initialize(std::uint32_t id, AssetRequestInitData data) {
  _id = id;
  _completeCallback = std::move(data.CompleteCallback);
  _errorCallback = std::move(data.ErrorCallback);
  _context = std::move(data.Context);
}

AssetRequest& AssetRequest::AddAsset(std::string_view address, const Reflection::Type* type) {
  const auto locations =
      AssetResourceLocationSynchProvider::ProvideResourceLocationsForKey(address, type);
  // Compares with the first accepted location only, not with every earlier one. Locations with the
  // primary keys A, A, B, B therefore add A, B, B. The type test comes before it, so a location
  // that is no Engine::Object can't become the first.
  const Vantory::ResourceLocation* first = nullptr;
  for (const Vantory::LocationPtr& location : *locations) {
    if (!location->IsOfType(&Reflection::TypeOf<Engine::Object>())) continue;
    if (first && location->PrimaryKey() == first->PrimaryKey()) continue;
    if (!first) first = location.get();
    _assetsToRequest.push_back(location);
  }
  return *this;
}

AssetRequest& AssetRequest::AddAssets(const std::vector<std::string>& addressList,
                                      const Reflection::Type* type) {
  return AddAssets(
      AssetResourceLocationSynchProvider::ProvideResourceLocationsForKeyList(addressList, type));
}

AssetRequest& AssetRequest::AddAsset(Vantory::LocationPtr location) {
  if (!location) throw std::invalid_argument("There is no location to request.");
  _assetsToRequest.push_back(std::move(location));
  return *this;
}

AssetRequest& AssetRequest::AddAssets(Vantory::LocationList locations) {
  // Each location passes the null check on its own. If the third of five is null, the first two
  // stay added and the last two are not reached.
  for (Vantory::LocationPtr& location : locations) AddAsset(std::move(location));
  return *this;
}

void AssetRequest::Cancel() {
  AssetManager::CancelRequest(*this);
  ClearCallbacks();
}

void AssetRequest::FinalizeRequest(const Runtime::ResourceCollection& collection,
                                   const std::function<bool()>& isCanceled) {
  // Tests the collection and not _isComplete, which a failed attempt has already set; otherwise a
  // successful retry would be dropped here.
  if (_resourceCollection) return;
  _isComplete = true;
  // Stored before the hook runs, because the hook reads it through ResourceCollection().
  _resourceCollection = collection;
  RunPreCompleteCallbackFinalizationTasks();
  if (isCanceled && isCanceled()) {
    // Copies share their handles, so this empties the stored _resourceCollection too.
    collection.ReleaseAll();
  } else if (const auto callback = std::exchange(_completeCallback, nullptr)) {
    Engine::ReportingErrors([&] { callback(collection, _context); });
  }
  ClearCallbacks();
  RunPostCompleteCallbackFinalizationTasks();
}

void AssetRequest::FailRequest(const IResourceError& error) {
  _isComplete = true;
  // A copy, because the callback may cancel the request.
  if (const auto callback = _errorCallback) {
    Engine::ReportingErrors([&] { callback(error, _context); });
  }
}

void AssetRequest::ClearCallbacks() {
  // They may be all that keeps this request alive, so they die only after the last change to it.
  const auto callbacks =
      std::pair(std::exchange(_completeCallback, nullptr), std::exchange(_errorCallback, nullptr));
}

void GetAssetRequest::Initialize(std::uint32_t id, AssetRequestInitData data) {
  _activeStateOnComplete = data.ActiveStateForAssetsToSetOnComplete;
  // Copied out before the base class takes the whole of `data` by move.
  _instantiationParameters = data.InstantiationParameters;
  AssetRequest::Initialize(id, std::move(data));
}

void GetAssetRequest::RunPreCompleteCallbackFinalizationTasks() {
  // Values() gives a snapshot, so components that wake up here may change the collection. Each
  // node is tested just before its turn, since activating an earlier one may have destroyed it.
  for (const ResourceHandleList& handles : ResourceCollection()->Values()) {
    for (const ResourceHandlePtr& handle : handles) {
      const auto node = handle->GO();
      if (Engine::IsAlive(node) && node->ActiveSelf() != _activeStateOnComplete) {
        node->SetActive(_activeStateOnComplete);
      }
    }
  }
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
