/*
 * Turns a manifest into bundle archives and two catalogs that differ only in where packaged
 * bundles are found. PackRelease takes one bundle at a time through fetching, archiving and
 * hashing, writes it where it is wanted, and adds its record to both catalogs. The catalogs are
 * written after all the bundles, so neither names a file that is still to come. The published
 * catalog's hash is the result, even when nothing is written for the web.
 */
#include "pack/packer.h"

#include <set>

#include "content/delivery/asset_kind.h"
#include "content/delivery/catalog_provider.h"
#include "content/delivery/content_paths.h"
#include "content/delivery/runtime_data.h"
#include "content/delivery/text_providers.h"
#include "content/updates/catalog_address_paths.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/zip_archive.h"

namespace Pack {
namespace {

namespace fs = std::filesystem;
using Base::JoinPath;
using Vantory::CatalogAddressPaths;
using Vantory::ContentPaths;

constexpr auto PackagedCatalogFile = "catalog.json";
constexpr auto MainCatalogStem = "catalog_main";

// By rename, so that a server never hands out half a file. Build output needs no sync.
void WriteFile(const fs::path& path, std::string_view bytes) {
  Base::FileReplacement file(path);
  file.Write(bytes);
  file.Commit();
}

// A bundle's name becomes a file name and part of a load path, so beyond being safe for the file
// system it may not hold characters that a URL or a {token} gives a meaning: "a#b" and "a{b}" are
// both refused. Names also have to differ, because dependencies refer to bundles by name. The
// views in the set point into the manifest, which outlives them.
void CheckNames(const Manifest& manifest) {
  std::set<std::string_view> names;
  for (const Bundle& bundle : manifest.Bundles) {
    if (Base::IsSafeFileName(bundle.Name) && names.insert(bundle.Name).second &&
        bundle.Name.find_first_of(" ?#%{}") == std::string::npos) {
      continue;
    }
    throw Base::FormatError("The bundle name \"" + bundle.Name + "\" is unusable or repeated.");
  }
}

// Expects a bundle that FetchAssets has filled: value() throws for an asset that still has no
// Text. Entries are named by kind and key together, and keep the manifest's order.
std::string MakeArchive(const Bundle& bundle) {
  std::vector<Base::ZipEntry> entries;
  for (const Asset& asset : bundle.Assets) {
    const Vantory::AssetName name{Vantory::ParseAssetKind(asset.Type), asset.Key};
    entries.push_back({name.ToString(), asset.Text.value()});
  }
  return Base::MakeZip(entries, bundle.Compressed);
}

// Without its address, which differs between the two catalogs.
Vantory::CatalogBundle Describe(const Manifest& manifest, const Bundle& bundle,
                                std::string_view archive) {
  // The hash covers the finished archive, so a change to an asset's bytes or to the compression
  // gives the bundle a new hash, and with it a new folder. A change to labels or request options
  // alters only the catalog.
  Vantory::CatalogBundle record{.Hash = Vantory::Hash128::Of(Base::Sha256::Of(archive)).ToString(),
                                .Size = std::ssize(archive),
                                .Requests = bundle.Requests.value_or(manifest.Requests),
                                .Dependencies = bundle.Dependencies};
  for (const Asset& asset : bundle.Assets) {
    // The bundle's labels come first and the asset's own follow. A label given in both places is
    // listed twice.
    std::vector<std::string> labels = bundle.Labels;
    labels.insert(labels.end(), asset.Labels.begin(), asset.Labels.end());
    record.Assets.push_back({asset.Key, asset.Type, labels, asset.RuntimeSize, asset.CloneSize});
  }
  return record;
}

Vantory::RuntimeData MakeRuntimeData(const Manifest& manifest, std::string_view packagedCatalog) {
  const std::string hashFile = std::string(MainCatalogStem) + ".hash";
  const auto text = [](std::string key, std::string id) {
    return Vantory::LocationRecord{{std::move(key)}, std::move(id), Vantory::TextProvider::Id};
  };
  Vantory::RuntimeData data{.BuildTarget = std::string(ContentPaths::PlatformName),
                            .MaxConcurrentWebRequests = manifest.MaxConcurrentWebRequests,
                            .DisableCatalogUpdateOnStart = !manifest.UpdateCatalogOnStart,
                            .CatalogRequests = manifest.Requests};
  // The catalog's location lists the remote and the cached hash as its dependencies, by the same
  // keys that the two entries before it are registered under. Change a key in one place and the
  // other has to follow.
  data.CatalogLocations = {
      text(CatalogAddressPaths::UpdateCatalogLocatorKey, manifest.RemoteRoot),
      text(CatalogAddressPaths::CatalogRemoteHashAddress, JoinPath(manifest.RemoteRoot, hashFile)),
      text(CatalogAddressPaths::CatalogCacheHashAddress,
           JoinPath(ContentPaths::CachePathToken, hashFile)),
      {{Vantory::RuntimeData::MainCatalogKey},
       JoinPath(ContentPaths::RuntimePathToken, PackagedCatalogFile),
       Vantory::CatalogProvider::Id,
       {CatalogAddressPaths::CatalogRemoteHashAddress,
        CatalogAddressPaths::CatalogCacheHashAddress},
       Vantory::LocationRecord::CatalogType}};
  // The text is taken before SettingsHash is assigned, so the hash does not cover itself. Adding
  // the packaged catalog and the version makes a change in either give a different hash, even when
  // the other settings are equal.
  data.SettingsHash = Vantory::CatalogData::HashOf(
      data.ToText().append(packagedCatalog).append(manifest.ApplicationVersion));
  return data;
}

void WriteApplication(const fs::path& folder, const Manifest& manifest, std::string_view catalog) {
  WriteFile(folder / PackagedCatalogFile, catalog);
  WriteFile(folder / ContentPaths::RuntimeDataFileName,
            MakeRuntimeData(manifest, catalog).ToText());
}

}  // namespace

std::string PublishCatalog(const fs::path& folder, std::string_view catalog) {
  const std::string hash = Vantory::CatalogData::HashOf(catalog);
  // The main hash file comes last, because it is what makes applications ask for the rest.
  for (const std::string& stem : {"catalog_" + hash, std::string(MainCatalogStem)}) {
    WriteFile(folder / (stem + ".json"), catalog);
    WriteFile(folder / (stem + ".hash"), hash);
  }
  return hash;
}

std::string PackRelease(const Manifest& manifest, const Destination& destination) {
  CheckNames(manifest);
  const bool hasApp = !destination.AppFolder.empty();
  const bool hasWeb = !destination.WebRoot.empty();
  // With an empty destination these become relative paths, so every write below has to stay behind
  // hasApp or hasWeb.
  const fs::path appFolder = destination.AppFolder / ContentPaths::FolderName;
  const fs::path webFolder = destination.WebRoot / manifest.RemoteFolder;
  const std::string packagedRoot =
      JoinPath(ContentPaths::RuntimePathToken, ContentPaths::PlatformName);

  Vantory::CatalogData packaged;
  Vantory::CatalogData published;
  for (const Bundle& listed : manifest.Bundles) {
    // The listed bundle is copied, which leaves the manifest unchanged, and the fetched bytes and
    // the archive are freed at the end of each turn. Memory use follows the largest bundle, not
    // the whole release.
    const Bundle bundle = FetchAssets(manifest, listed, destination.RefusesUnloadable);
    const std::string archive = MakeArchive(bundle);
    Vantory::CatalogBundle record = Describe(manifest, bundle, archive);
    // The hash is a folder, so that versions share a file name and yet lie side by side.
    const std::string file = record.Hash + '/' + bundle.Name + ".bundle";
    if (hasWeb) WriteFile(webFolder / file, archive);
    if (hasApp && bundle.Packaged) {
      WriteFile(appFolder / ContentPaths::PlatformName / file, archive);
    }

    // The published copy is taken while the record holds the remote address. Only then does a
    // packaged bundle get its local one, so "core" is remote in one catalog and local in the
    // other, and a bundle that is not packaged is remote in both.
    record.InternalId = JoinPath(manifest.RemoteRoot, file);
    published.Bundles.push_back(record);
    if (bundle.Packaged) record.InternalId = JoinPath(packagedRoot, file);
    packaged.Bundles.push_back(std::move(record));
  }
  // The two catalogs differ only in addresses, and this check comes before either is written. If
  // it throws, bundle files may already lie in their hash folders, but no catalog of this release
  // names them.
  published.Validate();

  const std::string catalog = published.ToText();
  if (hasApp) WriteApplication(appFolder, manifest, packaged.ToText());
  return hasWeb ? PublishCatalog(webFolder, catalog) : Vantory::CatalogData::HashOf(catalog);
}

}  // namespace Pack
