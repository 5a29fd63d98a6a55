#include "content/updates/content_update.h"

#include "content/resources/composite_operations.h"
#include "content/updates/content_update_debug.h"
#include "content/updates/download_utils.h"
#include "content/updates/remote_catalog_utils.h"

namespace Vantory {

Handle<bool> ContentUpdate::HasCatalogHashInstalledAsync(const std::string& catalogHash) {
  return RemoteCatalogUtils::HasHashInstalled(catalogHash);
}

Handle<LocatorPtr> ContentUpdate::PrepareForContentUpdate(const std::string& catalogHash) {
  return RemoteCatalogUtils::PrepareForContentUpdate(catalogHash);
}

OperationHandle ContentUpdate::DownloadRequiredPackagedAssets(const LocationList& locations) {
  return DownloadUtils::DownloadDependenciesAsync(locations, /*autoReleaseHandle=*/true);
}

OperationHandle ContentUpdate::FinalizeContentUpdate(const std::string& catalogHash) {
  return RemoteCatalogUtils::FinalizeContentUpdate(catalogHash);
}

Handle<bool> ContentUpdateDebug::HasCatalogHashInstalledAsync(const std::string&) {
  return CompletedOperation(false);
}

Handle<LocatorPtr> ContentUpdateDebug::PrepareForContentUpdate(const std::string& catalogHash) {
  return RemoteCatalogDebugUtils::ForceContentUpdate(catalogHash);
}

OperationHandle ContentUpdateDebug::FinalizeContentUpdate(const std::string& catalogHash) {
  return RemoteCatalogDebugUtils::FinalizeContentUpdate(catalogHash);
}

}  // namespace Vantory
