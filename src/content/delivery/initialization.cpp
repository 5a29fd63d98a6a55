/*
 * Starts the content system and keeps the one shared initialisation in TheState. InitializeAsync
 * starts or shares an InitializationOperation, which sweeps the cache folder, loads the runtime
 * data, applies its settings, loads the main catalog and opens a locator on it. Reset drops the
 * shared handle and raises a count, by which an operation still under way learns that its locator
 * is no longer wanted in the list.
 */
#include "content/delivery/initialization.h"

#include <filesystem>
#include <utility>

#include "content/delivery/asset_providers.h"
#include "content/delivery/bundle_resource.h"
#include "content/delivery/catalog_locator.h"
#include "content/delivery/catalog_provider.h"
#include "content/delivery/content_paths.h"
#include "content/delivery/depot_requests.h"
#include "content/delivery/locators.h"
#include "content/delivery/text_providers.h"
#include "content/resources/resource_manager.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/base/macros.h"

namespace Vantory {
namespace {

// Initialization and Sweep each hold a reference of their own, apart from those handed to callers.
struct State {
  Handle<LocatorPtr> Initialization;
  std::uint64_t ResetCount = 0;
  OperationHandle Sweep;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

// Registers the providers in the order they are listed. The return value exists to give the
// load-time initialiser something to hold.
template <class... Providers>
bool AddProviders() {
  (ResourceManager::AddProvider(Providers::Id, std::make_shared<Providers>()), ...);
  return true;
}

TIDEWELL_AT_LOAD = AddProviders<TextProvider, JsonProvider, CatalogProvider, BundleProvider,
                                AssetProvider, SceneProvider>();

// Removes the temporary files that a kill left in the content cache folder. Once in a process,
// since later ones belong to writes that are under way.
OperationHandle SweepLeftovers() {
  // The handle is kept after the sweep ends and Reset leaves it alone, so later initialisations
  // get the finished operation.
  if (!TheState().Sweep.IsValid()) {
    TheState().Sweep = RunOperation<bool>("SweepCache", [](Operation& self) -> Base::Task<bool> {
      const std::filesystem::path folder = ContentPaths::CachePath();
      co_await self.InBackground([&] { Base::FileReplacement::RemoveLeftovers(folder); });
      co_return true;
    });
  }
  return TheState().Sweep.Acquire();
}

Handle<RuntimeDataPtr> LoadRuntimeData() {
  const LocationPtr packaged = RuntimeData::LocationAt(
      Base::JoinPath(ContentPaths::RuntimePathToken, ContentPaths::RuntimeDataFileName));
  if (const auto& load = InitializationHooks::Instance().LoadRuntimeData) return load(packaged);
  return Handle<RuntimeDataPtr>(ResourceManager::ProvideResource(packaged));
}

// Must run before the main catalog is requested, because CatalogProvider::Provide reads both of
// these members.
void ApplySettings(const RuntimeData& data) {
  DepotRequests::SetMaxConcurrentRequests(data.MaxConcurrentWebRequests);
  DepotRequests::SetTextRequestOptions(data.CatalogRequests);
  if (const auto provider = CatalogProvider::Installed()) {
    provider->DisableCatalogUpdateOnStart = data.DisableCatalogUpdateOnStart;
    provider->SettingsHash = data.SettingsHash;
  }
}

class InitializationOperation final : public TypedOperation<LocatorPtr> {
 public:
  std::string DebugName() const override { return "Initialize"; }

 private:
  Base::Task<LocatorPtr> Execute() override {
    // Remembered before the first wait. If it is 0 here and Reset makes it 1 during a download,
    // the check at the end fails: the caller still gets the locator, but it is not added.
    const std::uint64_t resetCount = TheState().ResetCount;
    const InitializationHooks& hooks = InitializationHooks::Instance();
    // Awaited first, so that the sweep is over before this initialisation writes to the cache
    // folder itself.
    co_await WaitFor(SweepLeftovers());

    const RuntimeDataPtr data = co_await Require(LoadRuntimeData());
    ApplySettings(*data);
    if (hooks.PrepareBundleCache) co_await hooks.PrepareBundleCache(*this);

    const auto map = data->CreateLocationMap();
    if (hooks.UseCatalogLocations) hooks.UseCatalogLocations(*map);
    const LocationList locations = map->Locate(RuntimeData::MainCatalogKey);
    if (locations.empty()) throw Base::FormatError("The runtime data names no catalog.");

    const Handle<CatalogPtr> load(ResourceManager::ProvideResource(locations.front()));
    const CatalogPtr catalog = co_await Require(load);
    if (!catalog) throw Base::FormatError("The runtime data's main catalog is not a catalog.");
    const LocatorPtr locator =
        co_await CatalogLocator::Open(*this, RuntimeData::MainCatalogKey, catalog);

    if (resetCount == TheState().ResetCount) {
      AddResourceLocator({locator, catalog->LocalHash.value_or(""), locations.front()});
    }
    co_return locator;
  }
};

}  // namespace

Handle<LocatorPtr> InitializeAsync() {
  Handle<LocatorPtr>& current = TheState().Initialization;
  // Emptying the handle here makes the next check see no initialisation and start a new one.
  if (current.Status() == OperationStatus::Failed) std::exchange(current, {}).Release();
  if (!current.IsValid()) {
    // Whoever hears of its start may begin another, whose reference must not be lost.
    const Handle<LocatorPtr> started = StartOperation<InitializationOperation>();
    // A nested call may have stored its own handle in the meantime. The exchange takes that one
    // out and releases it, where a plain assignment would lose the reference.
    std::exchange(current, started).Release();
  }
  return current.Acquire();
}

bool HasStartedInitialization() { return TheState().Initialization.IsValid(); }

// Passes on the stored handle without acquiring a reference, which is why the caller must not
// release it.
OperationHandle PendingInitialization() {
  const OperationHandle& current = TheState().Initialization;
  return current.IsDone() ? OperationHandle() : current;
}

void Reset() {
  ++TheState().ResetCount;
  // The member is emptied before the release, so code that runs during the release finds no
  // initialisation.
  std::exchange(TheState().Initialization, {}).Release();
  ClearResourceLocators();
}

InitializationHooks& InitializationHooks::Instance() {
  static Base::Immortal<InitializationHooks> hooks;
  return *hooks;
}

}  // namespace Vantory
