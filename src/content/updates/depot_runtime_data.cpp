#include "content/updates/depot_runtime_data.h"

#include <charconv>
#include <filesystem>
#include <ranges>

#include "content/delivery/content_paths.h"
#include "content/delivery/sealed_json.h"
#include "content/resources/resource_manager.h"
#include "content/updates/catalog_address_paths.h"
#include "content/updates/remote_catalog_utils.h"
#include "platform/base/files.h"
#include "platform/base/format.h"

namespace Vantory {
namespace {

namespace fs = std::filesystem;

std::string Unescape(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    const char* digits = text.data() + 1;
    unsigned char byte = 0;
    const bool isEscape = text.size() >= 3 && text[0] == '%' &&
                          std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2;
    plain += isEscape ? static_cast<char>(byte) : text[0];
    text.remove_prefix(isEscape ? 3 : 1);
  }
  return plain;
}

fs::path CachedDataFile() {
  constexpr std::string_view Scheme = "file://";
  const std::string location = CatalogAddressPaths::CachedDataLocation();
  return location.starts_with(Scheme) ? Unescape(location.substr(Scheme.size())) : location;
}

Handle<bool> Write(fs::path file, std::string text) {
  return RunOperation<bool>("Write(" + file.filename().string() + ")",
                            [file, text](Operation& self) -> Base::Task<bool> {
                              if (!file.has_parent_path()) co_return false;
                              co_await self.InBackground([&] { Base::ReplaceFile(file, text); });
                              co_return true;
                            });
}

// Where two records have the same address, the later one is meant.
void UpdateResourceData(RuntimeData& data, std::string_view address, std::string internalId) {
  for (LocationRecord& record : data.CatalogLocations | std::views::reverse) {
    if (record.Keys.empty() || record.Keys.front() != address) continue;
    record.InternalId = std::move(internalId);
    return;
  }
}

}  // namespace

LocationPtr DepotRuntimeDataUtil::CreateResourceBase(std::string location) {
  return RuntimeData::LocationAt(std::move(location));
}

LocationPtr DepotRuntimeDataUtil::GetCachedDataLocation() {
  // Absolute, because anything else would be taken for the address of a server.
  return CreateResourceBase(fs::current_path() / CachedDataFile());
}

Handle<RuntimeDataPtr> DepotRuntimeDataUtil::GetCachedData() {
  return Handle<RuntimeDataPtr>(
      ResourceManager::ProvideResource(GetCachedDataLocation(), FailureReport::Silent));
}

Handle<bool> DepotRuntimeDataUtil::UpdatingSettingToUseHash(std::string_view hash) {
  return StartOperation<UpdateDepotDataOperation>(
      RemoteCatalogUtils::GetCatalogUpdateResourceLocation(hash));
}

Handle<bool> DepotRuntimeDataUtil::UpdateCached(const RuntimeData& packagedData) {
  return Write(CachedDataFile(), Seal(packagedData.ToText()));
}

Handle<bool> DepotRuntimeDataUtil::WriteBesideCached(std::string json, std::string fileName) {
  const fs::path folder = CachedDataFile().parent_path();
  if (folder.empty()) return CompletedOperation(false);
  if (!fileName.ends_with(".json")) fileName += ".json";
  return Write(folder / fileName, std::move(json));
}

Base::Task<RuntimeDataPtr> LoadDepotRuntimeData::Execute() {
  const Handle<RuntimeDataPtr> packagedLoad(ResourceManager::ProvideResource(_packaged));
  const RuntimeDataPtr packaged = co_await Require(packagedLoad);
  if (packaged->SettingsHash.empty()) co_return packaged;

  const Handle<RuntimeDataPtr> cachedLoad = DepotRuntimeDataUtil::GetCachedData();
  co_await WaitFor(cachedLoad);
  const RuntimeDataPtr cached = cachedLoad.Result();
  if (cached && cached->SettingsHash == packaged->SettingsHash) co_return cached;

  co_await WaitFor(DepotRuntimeDataUtil::UpdateCached(*packaged));
  co_return packaged;
}

Base::Task<bool> UpdateDepotDataOperation::Execute() {
  RemoteCatalogData::RequireSafeHash(_catalogData.Hash);
  const Handle<RuntimeDataPtr> load = DepotRuntimeDataUtil::GetCachedData();
  co_await WaitFor(load);
  const RuntimeDataPtr data = load.Result();
  if (!data) Fail("Failed loading the cached ResourceLocationData");
  if (data->SettingsHash.empty()) co_return true;

  UpdateCatalogLocations(*data);
  co_await Require(DepotRuntimeDataUtil::UpdateCached(*data));
  co_return true;
}

void UpdateDepotDataOperation::UpdateCatalogLocations(RuntimeData& data) const {
  // From the hash, since without a remote root the locations have no file name.
  const auto hashFileIn = [this](std::string_view folder) {
    return Base::Format(RemoteCatalogUtils::CatalogHashFilenameFormat, folder, _catalogData.Hash);
  };
  UpdateResourceData(data, CatalogAddressPaths::CatalogCacheHashAddress,
                     hashFileIn(ContentPaths::CachePathToken));
  if (Base::IsBlank(RemoteCatalogUtils::RemotePath())) return;
  UpdateResourceData(data, CatalogAddressPaths::CatalogRemoteHashAddress,
                     hashFileIn(RemoteCatalogUtils::RemotePath()));
}

}  // namespace Vantory
