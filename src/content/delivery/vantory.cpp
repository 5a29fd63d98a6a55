/*
 * Implements the facade's calls by looking keys up in the locators and passing the locations to
 * the ResourceManager. Most calls run their body through RunInitialized, so that the lookup
 * happens after a pending initialisation and an error raised in the body becomes a failed
 * operation. Catalog updates use the same path: they fetch the remote hash, load the catalog and
 * replace the locator's record.
 */
#include "content/delivery/vantory.h"

#include <algorithm>

#include "content/delivery/catalog_locator.h"
#include "content/delivery/catalog_provider.h"
#include "content/resources/resource_manager.h"
#include "platform/base/errors.h"

namespace Vantory {
namespace {

// Runs the body as an operation, once an initialisation that is under way has succeeded.
template <class T, class Body>
Handle<T> RunInitialized(std::string debugName, Body body) {
  // The body is captured by value because the operation may run it long after this call has
  // returned.
  return RunOperation<T>(std::move(debugName), [body](Operation& self) -> Base::Task<T> {
    if (const OperationHandle pending = PendingInitialization(); pending.IsValid()) {
      // Acquire gives this operation a reference of its own to the initialisation.
      co_await self.Require(Handle<LocatorPtr>(pending.Acquire()));
    }
    co_return co_await body(self);
  });
}

std::string CallName(std::string_view call, std::string_view key) {
  return std::string(call).append("(").append(key).append(")");
}

bool CanUpdate(const LocatorRecord& record) {
  return record.CatalogLocation && CatalogProvider::CanUpdate(*record.CatalogLocation);
}

Base::Task<std::vector<std::string>> FindOutdatedCatalogs(Operation& self) {
  // A copy, because the loop suspends at each fetch and the list may change before it goes on.
  const std::vector<LocatorRecord> records = LocatorRecords();
  if (records.empty()) throw Base::InvalidOperationError("The content system is not initialised.");
  std::vector<std::string> outdated;
  for (const LocatorRecord& record : records) {
    if (!CanUpdate(record)) continue;
    const std::string hash =
        co_await CatalogProvider::FetchRemoteHash(self, record.CatalogLocation);
    // A packaged catalog has an empty LocalHash, so it counts as outdated against a hash that is
    // not empty.
    if (hash != record.LocalHash) outdated.push_back(record.Locator->LocatorId());
  }
  co_return outdated;
}

Base::Task<LocatorPtr> UpdateCatalog(Operation& self, std::string catalogId) {
  const LocatorRecord* const record = FindLocatorRecord(catalogId);
  const auto provider = CatalogProvider::Installed();
  if (!record || !CanUpdate(*record) || !provider) {
    throw Base::InvalidOperationError("There is no catalog \"" + catalogId + "\" to update.");
  }
  // Copied out before the first co_await, since the record pointer is valid only until the
  // locators change.
  const LocationPtr location = record->CatalogLocation;
  const std::string hash = co_await CatalogProvider::FetchRemoteHash(self, location);
  const CatalogPtr catalog = co_await provider->Update(self, location, hash);
  const LocatorPtr locator = co_await CatalogLocator::Open(self, catalogId, catalog);
  // It is gone when the system was reset meanwhile.
  if (FindLocatorRecord(catalogId)) AddResourceLocator({locator, hash, location});
  co_return locator;
}

// Raises and does not lower: a bundle that already has a higher priority keeps it. Only the
// asset's direct dependencies are touched.
void RaiseBundlePriority(const ResourceLocation& asset, ResourcePriority atLeast) {
  for (const LocationPtr& bundle : asset.Dependencies()) {
    bundle->SetPriority(std::max(bundle->Priority(), atLeast));
  }
}

}  // namespace

Handle<std::vector<std::string>> CheckForCatalogUpdates() {
  return RunInitialized<std::vector<std::string>>("CheckForCatalogUpdates", FindOutdatedCatalogs);
}

Handle<std::vector<LocatorPtr>> UpdateCatalogs(std::vector<std::string> catalogIds) {
  using Locators = std::vector<LocatorPtr>;
  return RunInitialized<Locators>("UpdateCatalogs",
                                  [catalogIds](Operation& self) -> Base::Task<Locators> {
                                    Locators locators;
                                    // The catalogs are updated one after another. If the second of
                                    // three fails, the operation fails and the third is not tried,
                                    // but the first keeps its new locator.
                                    for (const std::string& id : catalogIds) {
                                      locators.push_back(co_await UpdateCatalog(self, id));
                                    }
                                    co_return locators;
                                  });
}

Handle<LocationList> LoadResourceLocationsAsync(std::string_view key,
                                                const Reflection::Type* type) {
  // Looks in the locators as they are now, without waiting for an initialisation.
  return CompletedOperation(Locate(key, type));
}

Handle<std::int64_t> GetDownloadSizeAsync(std::string_view key) {
  return RunInitialized<std::int64_t>(
      CallName("GetDownloadSize", key),
      [key = std::string(key)](Operation&) -> Base::Task<std::int64_t> {
        std::int64_t total = 0;
        // A bundle that several locations share counts once. Two assets that share a bundle of 10
        // bytes, one of them also needing one of 5, give 15 when neither is cached. A bundle
        // without request options adds nothing.
        for (const LocationPtr& bundle : DistinctDependencies(RequireLocations(key))) {
          const auto options = bundle->Data<BundleRequestOptions>();
          if (options) total += options->ComputeSize(*bundle);
        }
        co_return total;
      });
}

Handle<std::vector<BundlePtr>> DownloadDependenciesAsync(std::string_view key) {
  return RunInitialized<std::vector<BundlePtr>>(
      CallName("DownloadDependencies", key), [key = std::string(key)](Operation& self) {
        // This lambda is no coroutine, so an InvalidKeyError leaves it directly. RunInitialized
        // calls it inside its own coroutine, where the error still ends as a failed operation.
        const LocationList bundles = DistinctDependencies(RequireLocations(key));
        return self.Require(ResourceManager::ProvideResources<BundlePtr>(bundles));
      });
}

OperationHandle LoadAssetAsync(const LocationPtr& location, const Reflection::Type& type) {
  // A null location skips the type check, which would dereference it, and goes to ProvideResource
  // as it is.
  if (!location || location->IsOfType(&type)) return ResourceManager::ProvideResource(location);
  const std::string& key = location->PrimaryKey();
  return FailedOperation<bool>(CallName("Load", key),
                               std::make_exception_ptr(InvalidKeyError(key, &type)));
}

OperationHandle LoadAssetAsync(std::string_view key, const Reflection::Type& type) {
  // A key that is known already loads at once, even while an initialisation is under way, and
  // returns the resource's own operation.
  if (const LocationList locations = Locate(key, &type); !locations.empty()) {
    return ResourceManager::ProvideResource(locations.front());
  }
  // The key is looked up again after the wait, and only then is a missing one an error. The type
  // is captured by reference and must outlive the operation.
  return RunInitialized<std::shared_ptr<Engine::Object>>(
      CallName("Load", key), [key = std::string(key), &type](Operation& self) {
        return self.Require(LoadAssetAsync<Engine::Object>(RequireLocations(key, &type).front()));
      });
}

AssetHandle<LoadedScene> LoadSceneAsync(std::string_view key, Engine::LoadSceneMode mode,
                                        bool activateOnLoad, int priority) {
  using ScenePtr = std::shared_ptr<LoadedScene>;
  return RunInitialized<ScenePtr>(
      CallName("LoadScene", key),
      [=, key = std::string(key)](Operation& self) -> Base::Task<ScenePtr> {
        const LocationPtr location =
            RequireLocations(key, &Reflection::TypeOf<Engine::Scene>()).front();
        // Done before ProvideResource, so that the bundles have the priority when their loading
        // starts. The number itself is not passed on: 1 and 100 both mean High.
        if (priority > 0) RaiseBundlePriority(*location, ResourcePriority::High);
        const NodeHandle load(ResourceManager::ProvideResource(location));
        const auto contents = co_await self.Require(load);
        const auto scene = std::make_shared<LoadedScene>(contents, mode);
        if (activateOnLoad) scene->Activate();
        co_return scene;
      });
}

}  // namespace Vantory
