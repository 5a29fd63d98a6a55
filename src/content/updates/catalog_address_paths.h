#pragma once

#include <string>
#include <string_view>

namespace Vantory {

// The keys and places that a content update relies on. Main thread only.
class CatalogAddressPaths {
 public:
  // The label of the assets that are downloaded before an update is final.
  static constexpr auto PackageInBuildTag = "PackageInBuild";
  // The locator id of a catalog that an update has downloaded.
  static constexpr auto UpdateContentId = "VantoryUpdateContentCatalog";

  // Keys in the runtime data: the remote content root, and the main catalog's two hash files.
  static constexpr auto UpdateCatalogLocatorKey = "CatalogUpdateAddress";
  static constexpr auto CatalogCacheHashAddress = "VantoryMainContentCatalogCacheHash";
  static constexpr auto CatalogRemoteHashAddress = "VantoryMainContentCatalogRemoteHash";

  // The preference that moves the cached runtime data away from CacheSettingsDataPath.
  static constexpr auto VantoryCachedDataPath = "CachedVantoryRuntimeDataPath";

  // The default place of the cached runtime data, unresolved; and its actual place, resolved.
  static std::string CacheSettingsDataPath();
  static std::string CachedDataLocation();

  // The preference's value, or else the default, with its runtime properties filled in.
  static std::string GetPlayerLocation(std::string_view playerPrefKey,
                                       std::string_view playerPrefDefault);
};

}  // namespace Vantory
