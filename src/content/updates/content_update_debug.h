#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/resources/operation_handle.h"
#include "content/resources/resource_locator.h"

// What a debug menu needs of content updates. Main thread only.
namespace Vantory {

class ContentUpdateDebugUtils {
 public:
  static constexpr std::string_view ClearCacheOnBootEnabledKey = "ClearCacheOnBootEnabled";

  // Where the two answers below come from. The application's start sets both.
  static std::function<std::vector<std::string>()>& GetInstalledCatalogsAction();
  static std::function<std::string()>& GetCurrentCatalogHashAction();

  // Empty, and none, without their action.
  static std::vector<std::string> InstalledCatalogs();
  static std::optional<std::string> GetCurrentCatalogHash();

  // Whether the next start's first initialisation wipes the bundle cache. That removes the flag
  // again.
  static bool ClearCacheOnBootEnabled();
  static void SetClearCacheOnBootEnabled(bool enabled);
  static void RemoveClearCacheOnBootEnabledFlag();
};

class RemoteCatalogDebugUtils {
 public:
  static void HookUpCrossAssemblyHooks();

  // The main catalog's hash, or "Packaged Catalog".
  static std::string GetCurrentCatalog();

  // Of every catalog in the content cache folder, loaded or not.
  static std::vector<std::string> GetInstalledHashes();

  // Prepares an update whose packaged bundles, too, come from the server.
  static Handle<LocatorPtr> ForceContentUpdate(std::string_view hash);
  static OperationHandle FinalizeContentUpdate(std::string_view catalogHash);

  // Does nothing. Bundles are wiped through SetClearCacheOnBootEnabled, when none is in use.
  static void RemoveAllCurrentBundles() {}
};

}  // namespace Vantory
