#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/delivery/catalog_data.h"
#include "content/resources/operation.h"
#include "content/resources/resource_locator.h"

namespace Vantory {

// Looks keys and labels up in a catalog. An asset's location is made only when it is first asked
// for, so that a large catalog opens quickly; a bundle's is made with the locator. It can be
// constructed on any thread.
class CatalogLocator final : public IResourceLocator {
 public:
  // Makes one in the background, as a step of the operation. Raises a BudgetError that names the
  // catalog when memory runs out.
  static Base::Task<LocatorPtr> Open(Operation& operation, std::string locatorId,
                                     std::shared_ptr<const CatalogData> catalog);

  // The catalog must be valid, and must not change afterwards. Raises a BudgetError that names the
  // locator when the catalog's records and what this would make of them take more than the budget
  // of a catalog's memory.
  CatalogLocator(std::string locatorId, std::shared_ptr<const CatalogData> catalog);

  // The most that one would take for the catalog, besides its records: the index of its keys, the
  // graph of its bundles' dependencies, and the location of each bundle, which cleaning the cache
  // makes of them all.
  static std::size_t MemoryToOpen(const CatalogData& catalog);

  const std::string& LocatorId() const override { return _locatorId; }
  std::vector<std::string_view> Keys() const override;
  LocationList Locate(std::string_view key, const Reflection::Type* type = nullptr) const override;
  LocationList AllDependencies() const override;

 private:
  struct Asset {
    const CatalogAsset* Record;
    std::size_t Bundle;
    mutable LocationPtr Location;
  };

  // Most keys name one asset, which then costs no allocation.
  struct Matches {
    std::string_view Key;
    std::size_t First;
    std::vector<std::size_t> Others;
  };

  // The matches of a key, found in a table of open addresses: each slot holds the upper half of
  // the key's hash and one more than the place of its matches, or 0 when it is free. A large
  // catalog's keys then cost one small allocation, and a look-up seldom leaves the table.
  const Matches* Find(std::string_view key) const;
  void AddKey(std::string_view key, std::size_t asset);
  void Grow();
  const LocationPtr& AssetLocation(std::size_t index) const;
  const LocationPtr& BundleLocation(std::size_t index) const;
  const LocationList& BundleWithDependencies(std::size_t index) const;

  std::string _locatorId;
  std::shared_ptr<const CatalogData> _catalog;
  BundleGraph _dependencies;
  std::vector<Asset> _assets;
  mutable LocationList _bundles;
  mutable std::vector<LocationList> _needed;  // For each bundle, what its assets depend on.
  std::vector<Matches> _matches;              // In the order of their keys' first appearance.
  std::vector<std::uint64_t> _slots;
};

}  // namespace Vantory
