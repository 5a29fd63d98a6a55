#include "content/delivery/catalog_locator.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "content/delivery/asset_kind.h"
#include "content/delivery/asset_providers.h"
#include "content/delivery/budgets.h"
#include "content/delivery/bundle_resource.h"
#include "content/resources/location_sizes.h"

namespace Vantory {
namespace {

const Reflection::Type& TypeOfKind(AssetKind kind) {
  if (kind == AssetKind::Bytes) return Reflection::TypeOf<Engine::TextAsset>();
  if (kind == AssetKind::Texture) return Reflection::TypeOf<Engine::Texture>();
  if (kind == AssetKind::NodeTemplate) return Reflection::TypeOf<Engine::SceneNode>();
  return Reflection::TypeOf<Engine::Scene>();
}

std::shared_ptr<ILocationData> SizesOf(const CatalogAsset& asset) {
  if (!asset.RuntimeSize && !asset.CloneSize) return nullptr;
  return std::make_shared<RuntimeExtraData>(asset.RuntimeSize.value_or(0),
                                            asset.CloneSize.value_or(0));
}

}  // namespace

Base::Task<LocatorPtr> CatalogLocator::Open(Operation& operation, std::string locatorId,
                                            std::shared_ptr<const CatalogData> catalog) {
  LocatorPtr locator;
  co_await operation.InBackground([&] {
    locator = Budgets::NamedIfMemoryRunsOut("the catalog \"" + locatorId + "\"", [&] {
      return std::make_shared<CatalogLocator>(locatorId, catalog);
    });
  });
  co_return locator;
}

CatalogLocator::CatalogLocator(std::string locatorId, std::shared_ptr<const CatalogData> catalog)
    : _locatorId(std::move(locatorId)),
      _catalog(std::move(catalog)),
      _dependencies(_catalog->DependencyIndices()),
      _bundles(_catalog->Bundles.size()),
      _needed(_bundles.size()) {
  std::size_t assets = 0;
  for (const CatalogBundle& bundle : _catalog->Bundles) assets += bundle.Assets.size();
  _assets.reserve(assets);
  _matches.reserve(assets);
  // At most half full, even when every asset has keys of its own besides labels.
  _slots.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * assets)));
  for (std::size_t bundle = 0; bundle < _bundles.size(); ++bundle) {
    for (const CatalogAsset& asset : _catalog->Bundles[bundle].Assets) {
      _assets.push_back({&asset, bundle});
    }
  }
  for (std::size_t i = 0; i < _assets.size(); ++i) {
    AddKey(_assets[i].Record->Key, i);
    for (const std::string& label : _assets[i].Record->Labels) AddKey(label, i);
  }
}

std::vector<std::string_view> CatalogLocator::Keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(_matches.size());
  for (const Matches& matches : _matches) keys.push_back(matches.Key);
  return keys;
}

LocationList CatalogLocator::Locate(std::string_view key, const Reflection::Type* type) const {
  const Matches* found = Find(key);
  if (!found) return {};
  LocationList locations{AssetLocation(found->First)};
  for (const std::size_t index : found->Others) locations.push_back(AssetLocation(index));
  std::erase_if(locations, [type](const auto& location) { return !location->IsOfType(type); });
  return locations;
}

LocationList CatalogLocator::AllDependencies() const {
  for (std::size_t i = 0; i < _bundles.size(); ++i) BundleLocation(i);
  return _bundles;
}

namespace {

// Where the search for a hash begins, and what of it a slot keeps besides the place.
std::size_t HashOf(std::string_view key) { return std::hash<std::string_view>()(key); }
std::uint64_t TagOf(std::size_t hash) { return std::uint64_t{hash} >> 32 << 32; }

}  // namespace

const CatalogLocator::Matches* CatalogLocator::Find(std::string_view key) const {
  const std::size_t hash = HashOf(key);
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t entry = _slots[slot];
    if (entry == 0) return nullptr;
    const Matches& matches = _matches[(entry & 0xffffffff) - 1];
    if ((entry >> 32 << 32) == TagOf(hash) && matches.Key == key) return &matches;
  }
}

void CatalogLocator::AddKey(std::string_view key, std::size_t asset) {
  const std::size_t hash = HashOf(key);
  const std::size_t mask = _slots.size() - 1;
  std::size_t slot = hash & mask;
  for (; _slots[slot] != 0; slot = (slot + 1) & mask) {
    if ((_slots[slot] >> 32 << 32) != TagOf(hash)) continue;
    Matches& matches = _matches[(_slots[slot] & 0xffffffff) - 1];
    if (matches.Key != key) continue;
    if (asset != (matches.Others.empty() ? matches.First : matches.Others.back())) {
      matches.Others.push_back(asset);
    }
    return;
  }
  // Labels may outnumber the assets, and the table stays at most half full.
  if (2 * (_matches.size() + 1) > _slots.size()) {
    Grow();
    return AddKey(key, asset);
  }
  _matches.push_back({key, asset});
  _slots[slot] = TagOf(hash) | _matches.size();
}

void CatalogLocator::Grow() {
  std::vector<std::uint64_t> slots(2 * _slots.size());
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = 0; i < _matches.size(); ++i) {
    const std::size_t hash = HashOf(_matches[i].Key);
    std::size_t slot = hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = TagOf(hash) | (i + 1);
  }
  _slots = std::move(slots);
}

const LocationPtr& CatalogLocator::AssetLocation(std::size_t index) const {
  const Asset& asset = _assets[index];
  if (asset.Location) return asset.Location;
  const AssetName name{ParseAssetKind(asset.Record->Type), asset.Record->Key};
  return asset.Location = std::make_shared<ResourceLocation>(
             name.Key, name.ToString(),
             name.Kind == AssetKind::Scene ? SceneProvider::Id : AssetProvider::Id,
             TypeOfKind(name.Kind), BundleWithDependencies(asset.Bundle), SizesOf(*asset.Record));
}

const LocationPtr& CatalogLocator::BundleLocation(std::size_t index) const {
  if (_bundles[index]) return _bundles[index];
  const CatalogBundle& bundle = _catalog->Bundles[index];
  const auto options = std::make_shared<BundleRequestOptions>();
  static_cast<RequestOptions&>(*options) = bundle.Requests;
  options->Hash = bundle.Hash;
  options->BundleSize = bundle.Size;
  return _bundles[index] = std::make_shared<ResourceLocation>(
             bundle.Name(), bundle.InternalId, BundleProvider::Id,
             Reflection::TypeOf<BundleResource>(), LocationList(), options);
}

const LocationList& CatalogLocator::BundleWithDependencies(std::size_t index) const {
  LocationList& locations = _needed[index];
  if (!locations.empty()) return locations;
  for (const std::size_t bundle : BundlesNeededBy(_dependencies, index)) {
    locations.push_back(BundleLocation(bundle));
  }
  return locations;
}

}  // namespace Vantory
