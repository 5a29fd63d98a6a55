#include "content/delivery/catalog_locator.h"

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
  for (std::size_t bundle = 0; bundle < _bundles.size(); ++bundle) {
    for (const CatalogAsset& asset : _catalog->Bundles[bundle].Assets) {
      _assets.push_back({&asset, bundle});
    }
  }
  _matches.reserve(_assets.size());
  for (std::size_t i = 0; i < _assets.size(); ++i) {
    AddKey(_assets[i].Record->Key, i);
    for (const std::string& label : _assets[i].Record->Labels) AddKey(label, i);
  }
}

LocationList CatalogLocator::Locate(std::string_view key, const Reflection::Type* type) const {
  const auto found = _matches.find(key);
  if (found == _matches.end()) return {};
  LocationList locations{AssetLocation(found->second.First)};
  for (const std::size_t index : found->second.Others) locations.push_back(AssetLocation(index));
  std::erase_if(locations, [type](const auto& location) { return !location->IsOfType(type); });
  return locations;
}

LocationList CatalogLocator::AllDependencies() const {
  for (std::size_t i = 0; i < _bundles.size(); ++i) BundleLocation(i);
  return _bundles;
}

void CatalogLocator::AddKey(std::string_view key, std::size_t asset) {
  const auto [entry, isNew] = _matches.try_emplace(key, Matches{asset});
  auto& [first, others] = entry->second;
  if (isNew) {
    _keys.push_back(key);
  } else if (asset != (others.empty() ? first : others.back())) {
    others.push_back(asset);
  }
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
