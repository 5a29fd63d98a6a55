/*
 * Finds the locations of a catalog's assets by key or label, through a hash table of its own. The
 * constructor checks the memory budget, lays the assets of all bundles out in one list, enters
 * their keys and makes the bundles' locations. Locate goes from Find to AssetLocation, which makes
 * an asset's location when it is first asked for, along with the list of bundles that it needs.
 * Those const methods write what they make into the members and take no lock, so calls must not
 * overlap. Keys and records are referred to and not copied, so the catalog has to stay alive and
 * unchanged.
 */
#include "content/delivery/catalog_locator.h"

#include <algorithm>
#include <bit>

#include "content/delivery/asset_kind.h"
#include "content/delivery/asset_providers.h"
#include "content/delivery/budgets.h"
#include "content/delivery/bundle_resource.h"
#include "content/resources/location_sizes.h"
#include "platform/base/json_stream.h"
#include "platform/base/keyed_hash.h"

namespace Vantory {
namespace {

// Whatever is not named above the last line counts as a scene, so a new kind needs a line of its
// own.
const Reflection::Type& TypeOfKind(AssetKind kind) {
  if (kind == AssetKind::Bytes) return Reflection::TypeOf<Engine::TextAsset>();
  if (kind == AssetKind::Texture) return Reflection::TypeOf<Engine::Texture>();
  if (kind == AssetKind::NodeTemplate) return Reflection::TypeOf<Engine::SceneNode>();
  return Reflection::TypeOf<Engine::Scene>();
}

// Where only one size is stated, the other reads as 0.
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

// Works out what the constructor will allocate without doing it, so a change to the members or to
// how the index grows has to be made here too. Locations of assets are left out, as they are made
// only on demand.
std::size_t CatalogLocator::MemoryToOpen(const CatalogData& catalog) {
  // A string, and what its copy on the heap takes when it does not fit within the object.
  const auto copied = [](const std::string& text) {
    return text.size() > Base::SmallStringCapacity ? text.size() + 1 + Base::HeapOverhead : 0;
  };
  // A shared location, its bundle's options, and the blocks that share them.
  constexpr std::size_t Location = sizeof(ResourceLocation) + sizeof(BundleRequestOptions) +
                                   2 * (2 * sizeof(void*) + 2 * Base::HeapOverhead);
  // One entry each in _bundles, _needed and _dependencies, and the bundle's location itself.
  constexpr std::size_t EachBundle =
      sizeof(LocationPtr) + sizeof(LocationList) + sizeof(std::vector<std::size_t>) + Location;
  std::size_t bytes = 0;
  std::size_t assets = 0;
  std::size_t keys = 0;
  for (const CatalogBundle& bundle : catalog.Bundles) {
    // The location holds the bundle's name as well as its address. The name is a part of the
    // address, so counting the address twice covers both.
    bytes += EachBundle + 2 * copied(bundle.InternalId) + copied(bundle.Hash);
    if (!bundle.Dependencies.empty()) {
      bytes += bundle.Dependencies.size() * sizeof(std::size_t) + Base::HeapOverhead;
    }
    assets += bundle.Assets.size();
    for (const CatalogAsset& asset : bundle.Assets) keys += 1 + asset.Labels.size();
  }
  // The index grows as the constructor below makes it: its matches from one for each asset, by
  // doubling, and its slots from twice that, to stay at most half full.
  std::size_t matches = std::max<std::size_t>(assets, 1);
  while (matches < keys) matches *= 2;
  // With 10 assets and 35 keys, the matches go from 10 to 20 to 40. The slots start at 32, the
  // power of two from 20 up, and double to 64 and then 128, as 35 keys need at least 70.
  std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * assets));
  while (slots < 2 * keys) slots *= 2;
  return bytes + assets * sizeof(Asset) + matches * sizeof(Matches) + slots * sizeof(std::uint64_t);
}

namespace {

// Runs while the members are being initialized, so that a catalog over the budget is refused
// before the index is allocated.
std::shared_ptr<const CatalogData> WithinMemory(const std::string& locatorId,
                                                std::shared_ptr<const CatalogData> catalog) {
  // One that was read has been counted.
  const std::size_t held =
      catalog->HeldBytes != 0 ? catalog->HeldBytes : CatalogLocator::MemoryToOpen(*catalog);
  if (held > Budgets::CatalogMemory) {
    throw Base::BudgetError(Budgets::CatalogMemoryMessage("the catalog \"" + locatorId + "\""));
  }
  return catalog;
}

}  // namespace

// Each initializer reads members set before it, so the class must declare them in this same order.
CatalogLocator::CatalogLocator(std::string locatorId, std::shared_ptr<const CatalogData> catalog)
    : _locatorId(std::move(locatorId)),
      _catalog(WithinMemory(_locatorId, std::move(catalog))),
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
  // Cleaning the cache asks for them all on the main thread, where a large catalog's would take
  // frames.
  for (std::size_t i = 0; i < _bundles.size(); ++i) BundleLocation(i);
}

std::vector<std::string_view> CatalogLocator::Keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(_matches.size());
  for (const Matches& matches : _matches) keys.push_back(matches.Key);
  return keys;
}

// An unknown key gives an empty list. The matches come in the catalog's order, and all their
// locations are made before those of another type are dropped.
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

// The keys come from outside, so they are hashed with a key of the process's own. A slot keeps the
// upper half of the hash, which is also where the search begins, so that the table can grow
// without hashing its keys again.
std::uint64_t TagOf(std::string_view key) { return Base::KeyedHash(key) >> 32 << 32; }
// Ignores the lower half, so it takes a whole slot as well as a bare tag. An upper half of 0x25
// with a mask of 15 starts at slot 5. The mask works only because the number of slots is a power
// of two.
std::size_t StartOf(std::uint64_t tag, std::size_t mask) { return (tag >> 32) & mask; }

}  // namespace

// The search ends because the table is at most half full, so an empty slot always follows. The
// lower half of a slot is the index of its match plus one, which keeps a used slot from being 0
// even when its tag is. Different keys can have the same tag, so the key itself is compared last.
const CatalogLocator::Matches* CatalogLocator::Find(std::string_view key) const {
  const std::uint64_t tag = TagOf(key);
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t slot = StartOf(tag, mask);; slot = (slot + 1) & mask) {
    const std::uint64_t entry = _slots[slot];
    if (entry == 0) return nullptr;
    if ((entry >> 32 << 32) != tag) continue;
    const Matches& matches = _matches[(entry & 0xffffffff) - 1];
    if (matches.Key == key) return &matches;
  }
}

void CatalogLocator::AddKey(std::string_view key, std::size_t asset) {
  const std::uint64_t tag = TagOf(key);
  const std::size_t mask = _slots.size() - 1;
  std::size_t slot = StartOf(tag, mask);
  for (; _slots[slot] != 0; slot = (slot + 1) & mask) {
    if ((_slots[slot] >> 32 << 32) != tag) continue;
    Matches& matches = _matches[(_slots[slot] & 0xffffffff) - 1];
    if (matches.Key != key) continue;
    // An asset may repeat its key as a label, or a label twice, and must be listed once. The
    // constructor adds assets in rising order, so looking at the last one is enough: after assets
    // 4 and 7, a second 7 is found at the back of Others.
    if (asset != (matches.Others.empty() ? matches.First : matches.Others.back())) {
      matches.Others.push_back(asset);
    }
    return;
  }
  // Labels may outnumber the assets, and the table stays at most half full.
  if (2 * (_matches.size() + 1) > _slots.size()) {
    // With 16 slots, eight keys fit, and the ninth makes 18 and doubles the table. The slot found
    // above belongs to the old table, so the search starts over.
    Grow();
    return AddKey(key, asset);
  }
  _matches.push_back({key, asset});
  // The match is added first, so the size is already its index plus one. It must fit in 32 bits,
  // or it would run into the tag.
  _slots[slot] = tag | _matches.size();
}

void CatalogLocator::Grow() {
  std::vector<std::uint64_t> slots(2 * _slots.size());
  const std::size_t mask = slots.size() - 1;
  for (const std::uint64_t entry : _slots) {
    if (entry == 0) continue;
    // The keys in the table are all different, so the first empty slot will do without comparing
    // any. The matches do not move, so the slots are copied as they are.
    std::size_t slot = StartOf(entry, mask);
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = entry;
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
  // The location has no dependencies of its own, since each asset's location lists every bundle
  // that it needs.
  return _bundles[index] = std::make_shared<ResourceLocation>(
             bundle.Name(), bundle.InternalId, BundleProvider::Id,
             Reflection::TypeOf<BundleResource>(), LocationList(), options);
}

const LocationList& CatalogLocator::BundleWithDependencies(std::size_t index) const {
  LocationList& locations = _needed[index];
  // An empty list means that it was not made yet, as a finished one holds at least the bundle
  // itself, in first place.
  if (!locations.empty()) return locations;
  for (const std::size_t bundle : BundlesNeededBy(_dependencies, index)) {
    locations.push_back(BundleLocation(bundle));
  }
  return locations;
}

}  // namespace Vantory
