/*
 * Downloads the catalog with a given hash, adapts it, stores it and opens a locator for it.
 * Execute runs the steps in a fixed order: check the hash, load, check the file names, reuse
 * packaged bundles, let the runner edit, store, open. All of them work on the same catalog object,
 * so what is stored and what is opened both carry the edits. A failure before the store step
 * leaves no new catalog stored.
 */
#include "content/updates/install_remote_catalog.h"

#include "content/delivery/catalog_locator.h"
#include "content/delivery/content_paths.h"
#include "content/resources/resource_manager.h"
#include "content/updates/catalog_address_paths.h"
#include "content/updates/remote_catalog_utils.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"

namespace Vantory {

void SwapOutPackagedLocationForRemote::ModifyCatalogData(CatalogData& catalog) {
  const std::string prefix =
      Base::JoinPath(ContentPaths::RuntimePathToken, ContentPaths::PlatformName);
  // Bundles with another prefix keep their id. If the prefix is "T/P" and the remote root is "R",
  // then "T/P/a" becomes "R/a", while "X/a" stays.
  for (CatalogBundle& bundle : catalog.Bundles) {
    if (!bundle.InternalId.starts_with(prefix)) continue;
    bundle.InternalId =
        Base::ReplaceAll(bundle.InternalId, prefix, RemoteCatalogUtils::RemotePath());
  }
}

// Only builds locations. The hash is checked in Execute, so a bad one fails the operation instead
// of throwing from the constructor.
DownloadInstallRemoteCatalogOperation::DownloadInstallRemoteCatalogOperation(
    std::string_view hash, std::shared_ptr<IModifyCatalogDataRunner> runner)
    : _catalogResource(RemoteCatalogUtils::GetCatalogUpdateResourceLocation(hash)),
      _modifyCatalogDataRunner(std::move(runner)) {
  // The record is valid only until the locators change, so its location is kept and not the
  // pointer. Without a main catalog the location stays null, and Execute skips the packaged step.
  if (const LocatorRecord* main = RemoteCatalogUtils::GetMainLocatorInfo()) {
    _localCatalogLocation = main->CatalogLocation;
  }
}

Base::Task<LocatorPtr> DownloadInstallRemoteCatalogOperation::Execute() {
  RemoteCatalogData::RequireSafeHash(_catalogResource.Hash);
  SetDisableCatalogUpdateOnStart(false);

  const CatalogPtr catalog = co_await LoadRemoteCatalog();
  // The lambda refers to this coroutine's own variable, which lives on because the coroutine waits
  // here. Nothing here edits the catalog meanwhile.
  co_await InBackground([&] { catalog->RequireDistinctFileNames(); });
  if (_localCatalogLocation) co_await UpdateCatalogWithPackaged(*catalog);
  // Runs after the packaged bundles were taken over, so that the runner has the last word on every
  // bundle's id.
  if (_modifyCatalogDataRunner) _modifyCatalogDataRunner->ModifyCatalogData(*catalog);

  const auto provider = CatalogProvider::Installed();
  if (!provider) throw Base::InvalidOperationError("There is no catalog provider to store with.");
  co_await provider->Store(*this, catalog, _catalogResource.CachedHashFilePath());
  co_return co_await CatalogLocator::Open(*this, CatalogAddressPaths::UpdateContentId, catalog);
}

Base::Task<CatalogPtr> DownloadInstallRemoteCatalogOperation::LoadRemoteCatalog() {
  const LocationPtr location = _catalogResource.CreateRemoteCatalogLocation();
  Handle<CatalogPtr> load;
  // The id is empty when there is no remote root, and then no request is started.
  if (!location->InternalId().empty()) {
    load = Handle<CatalogPtr>(ResourceManager::ProvideResource(location));
    co_await WaitFor(load);
  }
  // It has been checked against the server's hash file, which must also be the hash we asked for.
  const CatalogPtr catalog = load.Result();
  if (!catalog || catalog->LocalHash != _catalogResource.Hash) {
    Fail("[Content Update] Could not load catalog " + location->PrimaryKey());
  }
  co_return catalog;
}

// Only the packaged file is read. Through its hash files the main catalog would be updated too, and
// the next start would run new content even if this update failed.
Base::Task<> DownloadInstallRemoteCatalogOperation::UpdateCatalogWithPackaged(CatalogData& remote) {
  CatalogPtr packaged;
  try {
    packaged = co_await CatalogProvider::ReadPackaged(*this, _localCatalogLocation);
  } catch (const std::runtime_error&) {
    // Replaces the read error with one that names the location. Exceptions that are not runtime
    // errors pass through unchanged.
    Fail(Base::Format("[Content Update] Could not load local catalog {0}", *_localCatalogLocation));
  }
  remote.ReusePackagedBundles(*packaged, RemoteCatalogUtils::RemotePath());
}

}  // namespace Vantory
