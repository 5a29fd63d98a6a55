#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/delivery/locators.h"
#include "content/resources/operation_handle.h"
#include "content/updates/remote_catalog_data.h"

namespace Vantory {

// The catalog side of a content update. Main thread only.
class RemoteCatalogUtils {
 public:
  static constexpr std::string_view CatalogJsonFilenameFormat = "{0}/catalog_{1}.json";
  static constexpr std::string_view CatalogHashFilenameFormat = "{0}/catalog_{1}.hash";

  // The remote content root, unresolved. It is empty until an initialisation has set it.
  static const std::string& RemotePath();
  static bool IsRemotePathSet() { return !RemotePath().empty(); }

  // Takes the root from the locator's last "CatalogUpdateAddress", if it has one.
  static void SetRemoteSettings(const IResourceLocator& locator);
  static void SetCurrentLocationMap(const IResourceLocator& map) { SetRemoteSettings(map); }

  // Without a root these log an error and give an empty path.
  static std::string GetCatalogPath(std::string_view format, std::string_view hash);
  static std::string GetCatalogJsonPathForHash(std::string_view hash);
  static std::string GetCatalogHashPathForHash(std::string_view hash);

  static RemoteCatalogData GetCatalogUpdateResourceLocation(std::string_view hash);
  static RemoteCatalogData CreateCatalogLocationWithHashDependencies(
      std::string_view hash, const std::string& catalogPath, const std::string& hashFilePath);

  // Whether a loaded catalog has that hash. A blank hash counts as installed, and so does any when
  // there is no root. It is done at once, and fails for a hash that is not safe.
  static Handle<bool> HasHashInstalled(std::string hash);

  // Of the catalogs that are loaded.
  static std::vector<std::string> GetInstalledHashes();

  // Downloads and stores the catalog, and gives a locator for it. The running game and the next
  // start are not affected.
  static Handle<LocatorPtr> PrepareForContentUpdate(std::string_view hash);

  // Makes the prepared catalog the one that the next initialisation loads.
  static OperationHandle FinalizeContentUpdate(std::string_view hash);

  // Removes, in the background, the cached versions of the locator's bundles that it does not name.
  static void CleanOldAssetBundlesAsync(LocatorPtr locator);

  // Null when there is none. Valid until the locators change.
  static const LocatorRecord* GetMainLocatorInfo();
  static const LocatorRecord* GetLocatorInfo(std::string_view catalogId);
};

}  // namespace Vantory
