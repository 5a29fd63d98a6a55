#include "content/updates/content_update_debug.h"

#include <filesystem>

#include "content/delivery/content_paths.h"
#include "content/delivery/runtime_data.h"
#include "content/updates/install_remote_catalog.h"
#include "content/updates/remote_catalog_utils.h"
#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/base/unicode.h"
#include "platform/engine/preferences.h"

namespace Vantory {

std::function<std::vector<std::string>()>& ContentUpdateDebugUtils::GetInstalledCatalogsAction() {
  static Base::Immortal<std::function<std::vector<std::string>()>> action;
  return *action;
}

std::function<std::string()>& ContentUpdateDebugUtils::GetCurrentCatalogHashAction() {
  static Base::Immortal<std::function<std::string()>> action;
  return *action;
}

std::vector<std::string> ContentUpdateDebugUtils::InstalledCatalogs() {
  if (!GetInstalledCatalogsAction()) return {};
  return GetInstalledCatalogsAction()();
}

std::optional<std::string> ContentUpdateDebugUtils::GetCurrentCatalogHash() {
  if (!GetCurrentCatalogHashAction()) return std::nullopt;
  return GetCurrentCatalogHashAction()();
}

bool ContentUpdateDebugUtils::ClearCacheOnBootEnabled() {
  return Engine::Preferences::GetInt(ClearCacheOnBootEnabledKey) == 1;
}

void ContentUpdateDebugUtils::SetClearCacheOnBootEnabled(bool enabled) {
  Engine::Preferences::SetInt(ClearCacheOnBootEnabledKey, enabled ? 1 : 0);
}

void ContentUpdateDebugUtils::RemoveClearCacheOnBootEnabledFlag() {
  Engine::Preferences::DeleteKey(ClearCacheOnBootEnabledKey);
}

void RemoteCatalogDebugUtils::HookUpCrossAssemblyHooks() {
  ContentUpdateDebugUtils::GetCurrentCatalogHashAction() = GetCurrentCatalog;
  ContentUpdateDebugUtils::GetInstalledCatalogsAction() = GetInstalledHashes;
}

std::string RemoteCatalogDebugUtils::GetCurrentCatalog() {
  for (const LocatorRecord& record : LocatorRecords()) {
    const bool isMain = record.CatalogLocation &&
                        record.CatalogLocation->PrimaryKey() == RuntimeData::MainCatalogKey;
    if (isMain && !Base::IsBlank(record.LocalHash)) return record.LocalHash;
  }
  return "Packaged Catalog";
}

std::vector<std::string> RemoteCatalogDebugUtils::GetInstalledHashes() {
  std::vector<std::string> hashes;
  std::error_code noFolder;
  for (const auto& entry :
       std::filesystem::directory_iterator(ContentPaths::CachePath(), noFolder)) {
    if (entry.path().extension() != ".hash" || !entry.is_regular_file()) continue;
    const std::string text = Base::ReadFile(entry.path());
    if (!Base::IsBlank(text)) hashes.emplace_back(Base::Trim(text));
  }
  return hashes;
}

Handle<LocatorPtr> RemoteCatalogDebugUtils::ForceContentUpdate(std::string_view hash) {
  return StartOperation<DownloadInstallRemoteCatalogOperation>(
      hash, std::make_shared<SwapOutPackagedLocationForRemote>());
}

OperationHandle RemoteCatalogDebugUtils::FinalizeContentUpdate(std::string_view catalogHash) {
  return RemoteCatalogUtils::FinalizeContentUpdate(catalogHash);
}

}  // namespace Vantory
