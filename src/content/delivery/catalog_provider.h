#pragma once

#include <memory>
#include <string>

#include "content/delivery/catalog_data.h"
#include "content/resources/resource_provider.h"

namespace Vantory {

using CatalogPtr = std::shared_ptr<CatalogData>;

// Gives a catalog as a CatalogPtr, which is the caller's to change.
//
// A location with two dependencies can be updated. The first is the hash file on the server and the
// second the one in the content cache folder, and beside each lies its catalog, with the extension
// ".json". Such a location gives the cached catalog when there is one, and else the packaged one at
// its own address. The server is asked first when updating on start is on, or the cached catalog is
// damaged; a failure there is logged and is no reason to fail.
//
// A location whose own address is the catalog on the server is always downloaded, and not stored.
class CatalogProvider final : public IResourceProvider {
 public:
  static constexpr auto Id = "CatalogProvider";

  // All else waits for the catalogs, so they must not queue behind background downloads.
  static constexpr ResourcePriority RequestPriority = ResourcePriority::High;

  // The one that is installed, or null.
  static std::shared_ptr<CatalogProvider> Installed();

  static bool CanUpdate(const ResourceLocation& location);

  // The hash of the catalog that the server has now.
  static Base::Task<std::string> FetchRemoteHash(Operation& operation, LocationPtr location);

  // The catalog at the location's own address.
  static Base::Task<CatalogPtr> ReadPackaged(Operation& operation, LocationPtr location);

  // Downloads the catalog, checks it against the hash, has it reuse the packaged bundles and stores
  // it as the cached one.
  Base::Task<CatalogPtr> Update(Operation& operation, LocationPtr location, std::string hash) const;

  // Replaces the cached catalog beside that hash file, and then the hash file.
  Base::Task<> Store(Operation& operation, CatalogPtr catalog, std::string hashFile) const;

  Base::Task<std::any> Provide(LoadOperation& load) override;

  bool DisableCatalogUpdateOnStart = true;

  // Of the running application. A catalog that another build stored is ignored, because it points
  // at that build's packaged bundles.
  std::string SettingsHash;
};

}  // namespace Vantory
