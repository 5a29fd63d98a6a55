#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/delivery/asset_providers.h"
#include "content/delivery/bundle_resource.h"
#include "content/delivery/initialization.h"
#include "content/delivery/instances.h"
#include "content/delivery/locators.h"
#include "content/resources/diagnostics.h"
#include "content/resources/operation_handle.h"

// The content-delivery system's facade, together with the headers above.
//
// Every call returns a handle that holds one reference, which the caller releases. A failure is a
// failed operation, never a thrown error, and a handle may be done as soon as it is returned. A
// call that takes a key waits for an initialisation that is under way. Main thread only.
namespace Vantory {

// Asks the server, and gives the locator ids of the catalogs that it has another version of.
Handle<std::vector<std::string>> CheckForCatalogUpdates();

// Downloads those catalogs, stores them for the next start and puts them in place of the present
// ones. It gives their locators. What is loaded stays loaded.
Handle<std::vector<LocatorPtr>> UpdateCatalogs(std::vector<std::string> catalogIds);

// Done at once, with what Locate gives. An unknown key is an empty list, not a failure.
Handle<LocationList> LoadResourceLocationsAsync(std::string_view key,
                                                const Reflection::Type* type = nullptr);

// The bytes that DownloadDependenciesAsync would download now.
Handle<std::int64_t> GetDownloadSizeAsync(std::string_view key);

// Loads the bundles of the key's locations, which brings the remote ones into the cache.
Handle<std::vector<BundlePtr>> DownloadDependenciesAsync(std::string_view key);

// Loads the location, or the key's first one of that type. It fails when the type does not fit.
// Loads of one asset share one operation and one object.
OperationHandle LoadAssetAsync(const LocationPtr& location, const Reflection::Type& type);
OperationHandle LoadAssetAsync(std::string_view key, const Reflection::Type& type);

template <class T = Engine::Object>
AssetHandle<T> LoadAssetAsync(const LocationPtr& location) {
  return AssetHandle<T>(LoadAssetAsync(location, Reflection::TypeOf<T>()));
}

template <class T = Engine::Object>
AssetHandle<T> LoadAssetAsync(std::string_view key) {
  return AssetHandle<T>(LoadAssetAsync(key, Reflection::TypeOf<T>()));
}

// Releasing the handle leaves the scene loaded. Without `activateOnLoad` the scene waits for its
// Activate(). With a `priority` above 0 its bundles are requested at High, or above.
AssetHandle<LoadedScene> LoadSceneAsync(std::string_view key,
                                        Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single,
                                        bool activateOnLoad = true, int priority = 100);

inline void Release(const OperationHandle& handle) { handle.Release(); }

}  // namespace Vantory
