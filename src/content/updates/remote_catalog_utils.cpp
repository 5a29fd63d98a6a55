/*
 * Holds the remote content root, builds catalog paths and locations from it, reports which catalog
 * hashes are loaded, and starts the operations of an update. The root is one process-wide string
 * that SetRemoteSettings fills, and it must be set before any remote path can be built. An update
 * calls PrepareForContentUpdate first and then FinalizeContentUpdate with the same hash, since the
 * second step points the cached runtime data at a catalog that the first has stored.
 */
#include "content/updates/remote_catalog_utils.h"

#include <algorithm>

#include "content/delivery/catalog_provider.h"
#include "content/delivery/content_paths.h"
#include "content/delivery/runtime_data.h"
#include "content/delivery/text_providers.h"
#include "content/resources/runtime_properties.h"
#include "content/updates/catalog_address_paths.h"
#include "content/updates/clear_outdated_bundle_cache.h"
#include "content/updates/depot_runtime_data.h"
#include "content/updates/install_remote_catalog.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/immortal.h"

namespace Vantory {
namespace {

// RemotePath hands out a reference to this string, so a caller that keeps the reference sees later
// changes.
std::string& TheRemotePath() {
  static Base::Immortal<std::string> path;
  return *path;
}

template <class Result>
LocationPtr MakeLocation(const std::string& id, std::string providerId) {
  const auto location = std::make_shared<ResourceLocation>(id, id, std::move(providerId),
                                                           Reflection::TypeOf<Result>());
  location->SetPriority(CatalogProvider::RequestPriority);
  return location;
}

// Answers from the loaded locator records, without waiting for anything.
class CheckCatalogHashIsInstalledOperation final : public TypedOperation<bool> {
 public:
  explicit CheckCatalogHashIsInstalledOperation(std::string hash) : _hash(std::move(hash)) {}

  std::string DebugName() const override { return "CheckCatalogHashIsInstalled"; }

 private:
  Base::Task<bool> Execute() override {
    // Has to precede the check below, which would throw for an empty hash.
    if (Base::IsBlank(_hash)) co_return true;
    RemoteCatalogData::RequireSafeHash(_hash);
    // Without a root the records are not consulted and the answer is true. An unsafe hash has
    // failed by then, root or not.
    co_return !RemoteCatalogUtils::IsRemotePathSet() ||
        std::ranges::count(LocatorRecords(), _hash, &LocatorRecord::LocalHash) > 0;
  }

  std::string _hash;
};

}  // namespace

const std::string& RemoteCatalogUtils::RemotePath() { return TheRemotePath(); }

// The last match wins: roots "A" and "B" give "B". When the locator has none, the earlier root is
// kept and not cleared.
void RemoteCatalogUtils::SetRemoteSettings(const IResourceLocator& locator) {
  const LocationList roots = locator.Locate(CatalogAddressPaths::UpdateCatalogLocatorKey,
                                            &Reflection::TypeOf<std::string>());
  if (!roots.empty()) TheRemotePath() = roots.back()->InternalId();
}

// With the root "R" and the hash "ab1", the JSON format gives "R/catalog_ab1.json".
std::string RemoteCatalogUtils::GetCatalogPath(std::string_view format, std::string_view hash) {
  if (!Base::IsBlank(RemotePath())) return Base::Format(format, RemotePath(), hash);
  Diagnostics::LogError("Remote path is not to get the catalog update.");
  return {};
}

std::string RemoteCatalogUtils::GetCatalogJsonPathForHash(std::string_view hash) {
  return GetCatalogPath(CatalogJsonFilenameFormat, hash);
}

std::string RemoteCatalogUtils::GetCatalogHashPathForHash(std::string_view hash) {
  return GetCatalogPath(CatalogHashFilenameFormat, hash);
}

// Without a root both paths are empty and the error is logged twice. The result is still built,
// and DownloadInstallRemoteCatalogOperation tests for the empty id.
RemoteCatalogData RemoteCatalogUtils::GetCatalogUpdateResourceLocation(std::string_view hash) {
  return CreateCatalogLocationWithHashDependencies(hash, GetCatalogJsonPathForHash(hash),
                                                   GetCatalogHashPathForHash(hash));
}

// Despite the name, the hash locations are only stored side by side here.
// CreateRemoteCatalogLocation makes them dependencies.
RemoteCatalogData RemoteCatalogUtils::CreateCatalogLocationWithHashDependencies(
    std::string_view hash, const std::string& catalogPath, const std::string& hashFilePath) {
  // The cached file takes its name from the remote one: "R/catalog_ab1.hash" becomes
  // "catalog_ab1.hash" under the cache folder. This path is resolved at once, while the remote
  // ones stay unresolved.
  const std::string cachedHashPath = RuntimeProperties::Resolve(
      Base::JoinPath(ContentPaths::CachePathToken, FileNameOf(hashFilePath)));
  // The fields are filled by position, the cached hash before the remote one. Both have the same
  // type, so the compiler would not notice a swap.
  return {std::string(hash), MakeLocation<IResourceLocator>(catalogPath, CatalogProvider::Id),
          MakeLocation<std::string>(cachedHashPath, TextProvider::Id),
          MakeLocation<std::string>(hashFilePath, TextProvider::Id)};
}

Handle<bool> RemoteCatalogUtils::HasHashInstalled(std::string hash) {
  return StartOperation<CheckCatalogHashIsInstalledOperation>(std::move(hash));
}

// Catalogs without a hash are left out. A hash that two records share appears twice.
std::vector<std::string> RemoteCatalogUtils::GetInstalledHashes() {
  std::vector<std::string> hashes;
  for (const LocatorRecord& record : LocatorRecords()) {
    if (!record.LocalHash.empty()) hashes.push_back(record.LocalHash);
  }
  return hashes;
}

Handle<LocatorPtr> RemoteCatalogUtils::PrepareForContentUpdate(std::string_view hash) {
  // A null runner means that the catalog is stored without extra edits.
  return StartOperation<DownloadInstallRemoteCatalogOperation>(hash, nullptr);
}

OperationHandle RemoteCatalogUtils::FinalizeContentUpdate(std::string_view hash) {
  return DepotRuntimeDataUtil::UpdatingSettingToUseHash(hash);
}

void RemoteCatalogUtils::CleanOldAssetBundlesAsync(LocatorPtr locator) {
  // The caller gets no handle, so the operation has to release its own.
  StartOperation<ClearOutdatedBundleCache>(std::move(locator)).ReleaseWhenDone();
}

const LocatorRecord* RemoteCatalogUtils::GetMainLocatorInfo() {
  return GetLocatorInfo(RuntimeData::MainCatalogKey);
}

const LocatorRecord* RemoteCatalogUtils::GetLocatorInfo(std::string_view catalogId) {
  return FindLocatorRecord(catalogId);
}

}  // namespace Vantory
