#pragma once

#include <string>
#include <string_view>

#include "content/delivery/initialization.h"
#include "content/updates/install_remote_catalog.h"
#include "content/updates/remote_catalog_data.h"
#include "platform/base/json.h"

// The copy of the runtime data in the content cache folder, through which an update outlasts the
// process. Main thread only.
namespace Vantory {

class DepotRuntimeDataUtil {
 public:
  static LocationPtr CreateResourceBase(std::string location);
  static LocationPtr GetCachedDataLocation();

  // Its failure is not reported to the exception handler, since there often is no copy yet.
  static Handle<RuntimeDataPtr> GetCachedData();

  // Points the copy at the installed catalog with that hash.
  static Handle<bool> UpdatingSettingToUseHash(std::string_view hash);

  // Replaces the copy. The writes run in the background, and give false, having written nothing,
  // when the copy's place has no folder. A file-system error fails them.
  static Handle<bool> UpdateCached(const RuntimeData& packagedData);

  // Writes a record beside the copy. ".json" is added to a name that lacks it.
  template <class T>
  static Handle<bool> WriteObjectFileToCacheLocation(const T& object, std::string fileName) {
    return WriteBesideCached(Base::ToJsonText(object), std::move(fileName));
  }

 private:
  static Handle<bool> WriteBesideCached(std::string json, std::string fileName);
};

// Gives the copy when it comes from the same build as the packaged record. Otherwise it gives the
// packaged record, which replaces the copy if that can be written. It fails only when the packaged
// record cannot be loaded.
class LoadDepotRuntimeData final : public TypedOperation<RuntimeDataPtr> {
 public:
  explicit LoadDepotRuntimeData(LocationPtr packaged) : _packaged(std::move(packaged)) {}

  std::string DebugName() const override { return "LoadDepotRuntimeData"; }

 private:
  Base::Task<RuntimeDataPtr> Execute() override;

  LocationPtr _packaged;
};

// Rewrites the copy, so that the main catalog's two hash files are those of another catalog.
class UpdateDepotDataOperation final : public ContentUpdateOperationBase<bool> {
 public:
  explicit UpdateDepotDataOperation(RemoteCatalogData catalogData)
      : _catalogData(std::move(catalogData)) {}

  std::string DebugName() const override { return "UpdateDepotData"; }

 private:
  Base::Task<bool> Execute() override;
  void UpdateCatalogLocations(RuntimeData& data) const;

  RemoteCatalogData _catalogData;
};

}  // namespace Vantory
