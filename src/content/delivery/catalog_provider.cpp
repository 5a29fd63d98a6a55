/*
 * Gets a catalog from the server, the content cache folder or the package, with Provide choosing
 * among them. For an updatable location it reads the cached file first, then may compare that
 * catalog's LocalHash with the hash file on the server and call Update when they differ. Update
 * downloads, checks, stores and lastly clears bundles that no catalog names. Work on files and
 * JSON goes through InBackground, while requests and the log stay outside it. Failures while
 * asking the server fall back to what is cached, and then to the packaged catalog.
 */
#include "content/delivery/catalog_provider.h"

#include <filesystem>

#include "content/delivery/budgets.h"
#include "content/delivery/bundle_cache.h"
#include "content/delivery/content_paths.h"
#include "content/delivery/depot_requests.h"
#include "content/delivery/sealed_json.h"
#include "content/delivery/text_providers.h"
#include "content/resources/diagnostics.h"
#include "content/resources/resource_manager.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/unicode.h"

namespace Vantory {
namespace {

namespace fs = std::filesystem;

// The length that FetchRemoteHash demands of the text in the server's hash file, after trimming.
constexpr std::size_t HashDigits = 64;

// These two index the dependencies without a check, so the location must have passed CanUpdate
// first.
const LocationPtr& RemoteHashOf(const LocationPtr& catalog) { return catalog->Dependencies()[0]; }
const LocationPtr& CachedHashOf(const LocationPtr& catalog) { return catalog->Dependencies()[1]; }

// Swaps the extension of the hash file's unresolved id: "cdn/catalog_1.hash" gives
// "cdn/catalog_1.json".
std::string RemoteCatalogId(const LocationPtr& catalog) {
  return WithExtension(RemoteHashOf(catalog)->InternalId(), ".json");
}

// Cuts the id at its last slash, so "cdn/game/catalog_1.hash" gives "cdn/game" without a trailing
// slash. An id that has no slash comes back whole.
std::string RemoteRootOf(const LocationPtr& catalog) {
  const std::string& hashFile = RemoteHashOf(catalog)->InternalId();
  return hashFile.substr(0, hashFile.rfind('/'));
}

// Needs a location with a remote hash file, and the hash that was just read from it. The result is
// neither stored nor linked to packaged bundles, which is left to Update.
Base::Task<CatalogPtr> Download(Operation& operation, LocationPtr location, std::string hash) {
  const auto remote =
      std::make_shared<ResourceLocation>(location->PrimaryKey(), RemoteCatalogId(location),
                                         TextProvider::Id, Reflection::TypeOf<std::string>());
  // The new location stands for the same load, so it takes over that load's priority.
  remote->SetPriority(location->Priority());
  const std::string text = co_await DepotRequests::FetchText(operation, remote);

  const auto catalog = std::make_shared<CatalogData>();
  co_await operation.InBackground([&] {
    // The hash is taken over the raw text and compared before parsing. A catalog that was replaced
    // on the server between the two requests therefore ends here with an error.
    if (CatalogData::HashOf(text) != hash) {
      throw Base::FormatError("The catalog on the server does not match its hash.");
    }
    *catalog = CatalogData::Parse(text, remote->InternalId());
  });
  catalog->RequireServedOrPackaged(RemoteRootOf(location));
  // Store writes this hash along with the catalog, and Provide compares it with the server's on a
  // later load.
  catalog->LocalHash = hash;
  co_return catalog;
}

// Without a Catalog, WasDamaged tells two cases apart: false means that nothing was stored or that
// it does not belong to this build, true that a stored file could not be used.
struct CachedCatalog {
  CatalogPtr Catalog;
  bool WasDamaged = false;
  std::string Damage;  // Why it was dropped.
};

// The catalog names its own hash, so a kill between the two files' writes loses nothing.
void MendHashFile(const fs::path& hashFile, const std::string& hash) {
  // A filesystem_error is a runtime_error too, so a failing exists call is swallowed here just
  // like a failing read or write.
  try {
    if (!fs::exists(hashFile) || Base::ReadFile(hashFile) != hash) {
      Base::ReplaceFile(hashFile, hash);
    }
  } catch (const std::runtime_error&) {
    // The catalog is usable all the same.
  }
}

// Gives the stored catalog if it is intact and was stored under the same settings hash. In the
// other cases both files are removed, so that the next load starts from an empty place.
CachedCatalog ReadCached(const fs::path& hashFile, const std::string& settingsHash) {
  const fs::path file = WithExtension(hashFile.native(), ".json");
  std::error_code ignored;
  // A lone hash file does not return here: file_size then throws for the missing catalog, which
  // counts as damage and gets the hash file removed.
  if (!fs::exists(file, ignored) && !fs::exists(hashFile, ignored)) return {};

  CachedCatalog cached;
  try {
    // The size is checked before the read, so that an oversized file is not first pulled into
    // memory.
    if (static_cast<std::int64_t>(fs::file_size(file)) > Budgets::StoredCatalogText) {
      throw Base::BudgetError("The cached catalog is larger than a catalog may be.");
    }
    const std::string text = Base::ReadFile(file);
    CheckSeal(text);
    const auto catalog = std::make_shared<CatalogData>(
        CatalogData::Parse(text, file.native(), CatalogData::Origin::Stored));
    // A catalog of another build, or one without a hash, is passed over without being marked as
    // damaged. Provide then logs nothing and does not ask the server on that account.
    if (catalog->LocalHash && catalog->StoredBy == settingsHash) cached.Catalog = catalog;
  } catch (const std::runtime_error& error) {
    cached.WasDamaged = true;
    cached.Damage = error.what();
  }
  if (cached.Catalog) {
    MendHashFile(hashFile, *cached.Catalog->LocalHash);
  } else {
    fs::remove(file, ignored);
    fs::remove(hashFile, ignored);
  }
  return cached;
}

// A bundle whose hash is not 32 hexadecimal digits has no version to name and is skipped.
void AddNamedVersions(const CatalogData& catalog, std::vector<BundleVersion>& named) {
  for (const CatalogBundle& bundle : catalog.Bundles) {
    if (const auto hash = Hash128::Parse(bundle.Hash)) named.push_back({bundle.Name(), *hash});
  }
}

// Without this a bundle that no catalog names any longer would stay on the device for good. The
// other catalogs in the folder are content updates that wait for the next start. When one of them
// cannot be read, nothing is removed.
Base::Task<> ClearUnnamedBundles(Operation& operation, fs::path storedFile,
                                 const CatalogData& stored, const CatalogData& packaged) {
  const BundleCache cache = BundleCache::Default();
  std::string failure;
  co_await operation.InBackground([&] {
    // Errors are caught on the background side and kept as text, so they are logged after the step
    // and do not fail the update that has just been stored.
    try {
      std::vector<BundleVersion> named;
      AddNamedVersions(stored, named);
      AddNamedVersions(packaged, named);
      for (const auto& entry : fs::directory_iterator(storedFile.parent_path())) {
        const std::string file = entry.path().filename();
        // The stored catalog is skipped because its versions were already added from memory.
        if (entry.path() == storedFile || !file.starts_with("catalog_") || !file.ends_with(".json"))
          continue;
        if (static_cast<std::int64_t>(fs::file_size(entry.path())) > Budgets::CatalogText) {
          throw Base::BudgetError("\"" + file + "\" is larger than a catalog may be.");
        }
        const std::string text = Base::ReadFile(entry.path());
        CheckSeal(text);
        AddNamedVersions(CatalogData::Parse(text, entry.path().native()), named);
      }
      // Reached only when every catalog in the folder has been read, since an exception above
      // leaves the loop before anything is removed.
      cache.ClearAllBut(named);
    } catch (const std::exception& error) {
      failure = error.what();
    }
  });
  if (!failure.empty()) Diagnostics::LogError("The bundle cache was not cleared: " + failure);
}

}  // namespace

std::shared_ptr<CatalogProvider> CatalogProvider::Installed() {
  return std::dynamic_pointer_cast<CatalogProvider>(ResourceManager::FindProvider(Id));
}

// Guards the lookups of dependencies 0 and 1 in RemoteHashOf and CachedHashOf.
bool CatalogProvider::CanUpdate(const ResourceLocation& location) {
  return location.Dependencies().size() == 2;
}

Base::Task<std::string> CatalogProvider::FetchRemoteHash(Operation& operation,
                                                         LocationPtr location) {
  const std::string text = co_await DepotRequests::FetchText(operation, RemoteHashOf(location));
  const std::string_view hash = Base::Trim(text);
  // Rejects other text, such as an error page served in place of the file. Uppercase digits are
  // refused as well, because hashes are compared as plain strings.
  if (hash.size() != HashDigits || hash.find_first_not_of("0123456789abcdef") != hash.npos) {
    throw Base::FormatError("The catalog's hash file on the server does not hold a hash.");
  }
  co_return std::string(hash);
}

Base::Task<CatalogPtr> CatalogProvider::ReadPackaged(Operation& operation, LocationPtr location) {
  const std::string text = co_await DepotRequests::FetchText(operation, location);
  const auto catalog = std::make_shared<CatalogData>();
  co_await operation.InBackground(
      [&] { *catalog = CatalogData::Parse(text, location->InternalId()); });
  co_return catalog;
}

// The order matters. Packaged bundles are linked before Store, so the stored text already refers
// to them, and the cache is cleared after Store, when the old catalog no longer needs its bundles.
// An error before Store leaves the cached files as they were.
Base::Task<CatalogPtr> CatalogProvider::Update(Operation& operation, LocationPtr location,
                                               std::string hash) const {
  const CatalogPtr catalog = co_await Download(operation, location, hash);
  co_await operation.InBackground([&] { catalog->RequireDistinctFileNames(); });
  const CatalogPtr packaged = co_await ReadPackaged(operation, location);
  catalog->ReusePackagedBundles(*packaged, RemoteRootOf(location));
  const std::string hashFile = CachedHashOf(location)->ResolvedId();
  co_await Store(operation, catalog, hashFile);
  co_await ClearUnnamedBundles(operation, WithExtension(hashFile, ".json"), *catalog, *packaged);
  co_return catalog;
}

// The catalog must have a LocalHash, as value() throws without one. StoredBy is set on the shared
// object itself, ahead of the conversion to text, because ReadCached compares it.
Base::Task<> CatalogProvider::Store(Operation& operation, CatalogPtr catalog,
                                    std::string hashFile) const {
  catalog->StoredBy = SettingsHash;
  co_await operation.InBackground([&] {
    // A kill after this write leaves the new catalog beside the old hash file, which MendHashFile
    // later corrects from the catalog's LocalHash.
    Base::ReplaceFile(WithExtension(hashFile, ".json"), Seal(catalog->ToStoredText()));
    Base::ReplaceFile(hashFile, catalog->LocalHash.value());
  });
}

Base::Task<std::any> CatalogProvider::Provide(LoadOperation& load) {
  const LocationPtr& location = load.Location();
  if (!CanUpdate(*location)) co_return co_await ReadPackaged(load, location);
  // The location is itself the server's catalog, so there is no cached or packaged copy to fall
  // back on and errors reach the caller.
  if (location->InternalId() == RemoteCatalogId(location)) {
    const std::string hash = co_await FetchRemoteHash(load, location);
    co_return co_await Download(load, location, hash);
  }

  const std::string hashFile = CachedHashOf(location)->ResolvedId();
  // Copied before the background step, which then does not read a member that ApplySettings can
  // assign meanwhile.
  const std::string settingsHash = SettingsHash;
  CachedCatalog cached;
  co_await load.InBackground([&] { cached = ReadCached(hashFile, settingsHash); });
  if (cached.WasDamaged) {
    Diagnostics::LogError("The cached catalog was dropped: " + cached.Damage);
  }

  // With updates on start disabled and nothing cached, as on a first start, the server is not
  // asked and the packaged catalog is used. Damage overrides the setting.
  if (!DisableCatalogUpdateOnStart || cached.WasDamaged) {
    try {
      const std::string hash = co_await FetchRemoteHash(load, location);
      const bool isCurrent = cached.Catalog && cached.Catalog->LocalHash == hash;
      // The assignment happens after Update has succeeded, so when it throws the older cached
      // catalog is still there for the return below.
      if (!isCurrent) cached.Catalog = co_await Update(load, location, hash);
    } catch (const std::exception& error) {
      Diagnostics::LogError(std::string("The catalog was not updated: ") + error.what());
    }
  }
  if (cached.Catalog) co_return cached.Catalog;
  co_return co_await ReadPackaged(load, location);
}

}  // namespace Vantory
