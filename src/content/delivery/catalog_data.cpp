#include "content/delivery/catalog_data.h"

#include <algorithm>

#include "content/delivery/asset_kind.h"
#include "content/delivery/content_paths.h"
#include "content/resources/runtime_properties.h"
#include "platform/base/files.h"
#include "platform/base/json_stream.h"
#include "platform/base/strings.h"

namespace Vantory {
namespace {

// Beyond any real bundle, and low enough that no sum of sizes can overflow.
constexpr std::int64_t MaxBundleSize = std::int64_t{1} << 40;

void Expect(bool holds, const CatalogBundle& bundle, std::string_view complaint) {
  if (holds) return;
  throw Base::FormatError("The bundle \"" + bundle.InternalId + "\" " + std::string(complaint));
}

void ValidateBundle(const CatalogBundle& bundle) {
  const bool climbs = std::ranges::count(Base::Split(bundle.InternalId, '/'), "..") > 0;
  Expect(!climbs && Base::IsSafeFileName(bundle.Name()), bundle, "has an unsafe name.");
  Expect(Hash128::Parse(bundle.Hash).has_value(), bundle, "has no valid hash.");
  Expect(bundle.Size > 0 && bundle.Size <= MaxBundleSize, bundle, "has no valid size.");
  for (const CatalogAsset& asset : bundle.Assets) ParseAssetKind(asset.Type);
}

// Takes away bundles that nothing depends on. What is left over lies in or behind a cycle.
void RejectCycles(const CatalogData& catalog) {
  const auto dependencies = catalog.DependencyIndices();
  std::vector<int> dependents(dependencies.size());
  for (const auto& list : dependencies) {
    for (const std::size_t index : list) ++dependents[index];
  }
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < dependents.size(); ++i) {
    if (dependents[i] == 0) free.push_back(i);
  }
  for (std::size_t next = 0; next < free.size(); ++next) {
    for (const std::size_t index : dependencies[free[next]]) {
      if (--dependents[index] == 0) free.push_back(index);
    }
  }
  for (std::size_t i = 0; i < dependents.size(); ++i) {
    Expect(dependents[i] == 0, catalog.Bundles[i], "is caught in a dependency cycle.");
  }
}

bool LiesBelow(const CatalogBundle& bundle, std::string_view resolvedFolder) {
  return RuntimeProperties::Resolve(bundle.InternalId).starts_with(resolvedFolder);
}

}  // namespace

std::string CatalogBundle::Name() const { return FileStemOf(InternalId); }

CatalogData CatalogData::Parse(std::string_view text) {
  auto catalog = Base::StreamJsonText<CatalogData>(text);
  catalog.Validate();
  return catalog;
}

std::string CatalogData::HashOf(std::string_view text) {
  return Base::ToHex(Base::Sha256::Of(text));
}

std::string CatalogData::ToText() const { return Base::ToJsonText(*this); }

void CatalogData::Validate() const {
  if (Bundles.empty()) throw Base::FormatError("The catalog lists no bundles.");
  std::ranges::for_each(Bundles, ValidateBundle);
  RejectCycles(*this);
}

std::vector<std::vector<std::size_t>> CatalogData::DependencyIndices() const {
  Base::StringMap<std::size_t> indexOf;
  for (std::size_t i = 0; i < Bundles.size(); ++i) indexOf.emplace(Bundles[i].Name(), i);

  std::vector<std::vector<std::size_t>> indices(Bundles.size());
  for (std::size_t i = 0; i < Bundles.size(); ++i) {
    for (const std::string& name : Bundles[i].Dependencies) {
      const auto found = indexOf.find(name);
      Expect(found != indexOf.end(), Bundles[i], "depends on the unknown \"" + name + "\".");
      indices[i].push_back(found->second);
    }
  }
  return indices;
}

void CatalogData::ReusePackagedBundles(const CatalogData& packaged, std::string_view remoteRoot) {
  const std::string runtimePath = ContentPaths::RuntimePath();
  Base::StringMap<const CatalogBundle*> shipped;
  for (const CatalogBundle& bundle : packaged.Bundles) {
    if (LiesBelow(bundle, runtimePath)) shipped.emplace(bundle.Name(), &bundle);
  }
  const std::string root = RuntimeProperties::Resolve(remoteRoot);
  for (CatalogBundle& bundle : Bundles) {
    const auto twin = shipped.find(bundle.Name());
    if (twin != shipped.end() && twin->second->Hash == bundle.Hash && LiesBelow(bundle, root)) {
      bundle.InternalId = twin->second->InternalId;
    }
  }
}

}  // namespace Vantory
