#include "content/updates/catalog_address_paths.h"

#include "content/delivery/content_paths.h"
#include "content/resources/runtime_properties.h"
#include "platform/base/files.h"
#include "platform/engine/preferences.h"

namespace Vantory {

std::string CatalogAddressPaths::CacheSettingsDataPath() {
  return Base::JoinPath(ContentPaths::CachePathToken, ContentPaths::RuntimeDataFileName);
}

std::string CatalogAddressPaths::CachedDataLocation() {
  return GetPlayerLocation(VantoryCachedDataPath, CacheSettingsDataPath());
}

std::string CatalogAddressPaths::GetPlayerLocation(std::string_view playerPrefKey,
                                                   std::string_view playerPrefDefault) {
  return RuntimeProperties::Resolve(
      Engine::Preferences::GetString(playerPrefKey, playerPrefDefault));
}

}  // namespace Vantory
