/*
 * Reads a catalog from JSON and refuses one that is too large, malformed or tangled. Parse checks
 * the text's length, streams the records under a budget, validates them, and then adds the memory
 * that a locator would need. Validate looks at each bundle by itself, then turns the dependency
 * names into indices and walks that graph, first for cycles and then for its total of links. The
 * checks against the remote root and the switch to packaged files compare addresses with their
 * runtime properties filled in.
 */
#include "content/delivery/catalog_data.h"

#include <algorithm>
#include <unordered_set>

#include "content/delivery/asset_kind.h"
#include "content/delivery/budgets.h"
#include "content/delivery/catalog_locator.h"
#include "content/delivery/content_paths.h"
#include "content/resources/runtime_properties.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/json_stream.h"
#include "platform/base/strings.h"

namespace Vantory {
namespace {

// Beyond any real bundle or asset, and low enough that no sum of sizes can overflow.
constexpr std::int64_t MaxSize = std::int64_t{1} << 40;

// Each asset's location lists every bundle that it needs, so a chain costs its length squared.
// This keeps those lists to some tens of MiB, and a chain of bundles with assets to about 2,000.
constexpr std::size_t MaxDependencyLinks = 1 << 22;

void Expect(bool holds, const CatalogBundle& bundle, std::string_view complaint) {
  if (holds) return;
  throw Base::FormatError("The bundle \"" + Base::Excerpt(bundle.InternalId) + "\" " +
                          std::string(complaint));
}

// Only a whole segment counts: "a/../b" climbs, but "a/..b" does not.
bool Climbs(std::string_view path) { return std::ranges::count(Base::Split(path, '/'), "..") > 0; }

// The empty name is joined for the sake of a closing separator, so that the folder "a/b" does not
// take in "a/bc/x".
bool LiesIn(std::string_view resolvedId, const std::string& resolvedFolder) {
  const std::string prefix = Base::JoinPath(resolvedFolder, "");
  return resolvedId.starts_with(prefix) && !Climbs(resolvedId.substr(prefix.size()));
}

bool IsSize(std::int64_t bytes) { return bytes >= 0 && bytes <= MaxSize; }

void ValidateBundle(const CatalogBundle& bundle) {
  // A runtime property would turn the name into one that was never checked.
  const bool isLiteral = FileNameOf(bundle.InternalId).find('}') == std::string::npos;
  // Only the file's name must be free of runtime properties; the folders before it may hold them.
  // The search is for the closing brace because a property with a slash in it is cut in two: of
  // "{A/b}", the file name is "b}".
  Expect(isLiteral && !Climbs(bundle.InternalId) && Base::IsSafeFileName(bundle.Name()), bundle,
         "has an unsafe name.");
  Expect(Hash128::Parse(bundle.Hash).has_value(), bundle, "has no valid hash.");
  Expect(bundle.Size != 0 && IsSize(bundle.Size), bundle, "has no valid size.");
  for (const CatalogAsset& asset : bundle.Assets) {
    // Called only for the exception that it raises on an unknown type.
    ParseAssetKind(asset.Type);
    // A size that is not stated passes as 0, which is not allowed for the bundle itself.
    Expect(IsSize(asset.RuntimeSize.value_or(0)) && IsSize(asset.CloneSize.value_or(0)), bundle,
           "holds an asset with no valid size.");
  }
}

// Takes away bundles that nothing depends on. What is left over lies in or behind a cycle.
void RejectCycles(const CatalogData& catalog, const BundleGraph& dependencies) {
  // A dependency that is listed twice counts twice here and is taken off twice below, so repeats
  // do not look like a cycle.
  std::vector<int> dependents(dependencies.size());
  for (const auto& list : dependencies) {
    for (const std::size_t index : list) ++dependents[index];
  }
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < dependents.size(); ++i) {
    if (dependents[i] == 0) free.push_back(i);
  }
  // The list grows while it is walked. Where A needs B and B needs C, the counts start at 0, 1 and
  // 1: A frees B, and B frees C. Where A and B need each other, neither starts at 0, so both are
  // left over.
  for (std::size_t next = 0; next < free.size(); ++next) {
    for (const std::size_t index : dependencies[free[next]]) {
      if (--dependents[index] == 0) free.push_back(index);
    }
  }
  for (std::size_t i = 0; i < dependents.size(); ++i) {
    Expect(dependents[i] == 0, catalog.Bundles[i], "is caught in a dependency cycle.");
  }
}

// The links that are followed count too, so that this check itself takes a bounded time.
void RejectTangles(const CatalogData& catalog, const BundleGraph& dependencies) {
  std::size_t links = 0;
  for (std::size_t i = 0; i < dependencies.size(); ++i) {
    const CatalogBundle& bundle = catalog.Bundles[i];
    // Only the locations of assets carry a list of bundles, so a bundle without assets adds none.
    if (bundle.Assets.empty()) continue;
    for (const std::size_t needed : BundlesNeededBy(dependencies, i)) {
      // In a chain of n bundles with one asset each, a bundle that reaches k of them, itself
      // included, adds k for its asset and k - 1 for the links followed. Over the whole chain that
      // makes n squared, so 2,048 bundles just reach the limit of 2^22.
      links += bundle.Assets.size() + dependencies[needed].size();
    }
    Expect(links <= MaxDependencyLinks, bundle, "gives the catalog too many dependencies.");
  }
}

}  // namespace

// Searches breadth first, with the result serving as its own queue. Where A needs B and C, and
// both need D, it gives A, B, C, D, with D once. The start is not put among the seen, so within a
// cycle it would be listed a second time.
std::vector<std::size_t> BundlesNeededBy(const BundleGraph& dependencies, std::size_t bundle) {
  std::vector<std::size_t> reached{bundle};
  std::unordered_set<std::size_t> seen;
  for (std::size_t next = 0; next < reached.size(); ++next) {
    for (const std::size_t dependency : dependencies[reached[next]]) {
      if (seen.insert(dependency).second) reached.push_back(dependency);
    }
  }
  return reached;
}

std::string CatalogBundle::Name() const { return FileStemOf(InternalId); }

std::string CatalogBundle::ResolvedId() const { return RuntimeProperties::Resolve(InternalId); }

CatalogData CatalogData::Parse(std::string_view text, std::string_view name, Origin origin) {
  const std::string named =
      name.empty() ? "the catalog" : "the catalog \"" + std::string(name) + "\"";
  const bool isStored = origin == Origin::Stored;
  const std::int64_t mostText = isStored ? Budgets::StoredCatalogText : Budgets::CatalogText;
  const Base::JsonBudget budget{
      .Values = isStored ? Budgets::StoredCatalogValues : Budgets::CatalogValues,
      .StringBytes = isStored ? Budgets::StoredCatalogStrings : Budgets::CatalogStrings,
      .HeldBytes = Budgets::CatalogMemory};
  if (std::ssize(text) > mostText) {
    throw Base::BudgetError(
        Base::Format("The budget of a catalog is {0} of text, and {1} has more.",
                     Budgets::InMiB(mostText), named));
  }
  return Budgets::NamedIfMemoryRunsOut(named, [&] {
    // A record or a string in a list takes tens of times the memory of its shortest text, so the
    // file's size is no bound. The values and the bytes of the strings are counted as they are
    // read, and the records stop growing at the budget.
    CatalogData catalog;
    std::size_t held = 0;
    try {
      catalog = Base::StreamJsonText<CatalogData>(text, budget, &held);
    } catch (const Base::JsonBudgetError& error) {
      if (error.Which() == Base::JsonBudgetError::Bound::HeldBytes) {
        throw Base::BudgetError(Budgets::CatalogMemoryMessage(named));
      }
      if (error.Which() == Base::JsonBudgetError::Bound::StringBytes) {
        throw Base::BudgetError(
            Base::Format("The budget of a catalog is {0} in its strings, and {1} has more.",
                         Budgets::InMiB(static_cast<std::int64_t>(budget.StringBytes)), named));
      }
      throw Base::BudgetError(Base::Format(
          "The budget of a catalog is {0} JSON values, and {1} has more.", budget.Values, named));
    }
    catalog.Validate();
    // Refused here, it is never stored.
    catalog.HeldBytes = held + CatalogLocator::MemoryToOpen(catalog);
    // The records and the locator's index share one budget: if it were 150 MiB, 100 for the
    // records and 60 for the index would be refused, though either fits alone.
    if (catalog.HeldBytes > Budgets::CatalogMemory) {
      throw Base::BudgetError(Budgets::CatalogMemoryMessage(named));
    }
    return catalog;
  });
}

// Taken over the exact bytes, so the same records with other spacing have another hash.
std::string CatalogData::HashOf(std::string_view text) {
  return Base::ToHex(Base::Sha256::Of(text));
}

std::string CatalogData::ToText() const { return Base::WriteJsonText(*this); }

std::string CatalogData::ToStoredText() const {
  return Base::WriteJsonText(*this, Base::JsonFields::Changed);
}

void CatalogData::Validate() const {
  if (Bundles.empty()) throw Base::FormatError("The catalog lists no bundles.");
  std::ranges::for_each(Bundles, ValidateBundle);
  // Raises an error for an unknown name, so the walks below can use the indices unchecked. A name
  // that two bundles share passes here; only RequireDistinctFileNames refuses it.
  const BundleGraph dependencies = DependencyIndices();
  RejectCycles(*this, dependencies);
  RejectTangles(*this, dependencies);
}

void CatalogData::RequireDistinctFileNames() const {
  Base::StringMap<const CatalogBundle*> seen;
  for (const CatalogBundle& bundle : Bundles) {
    // Folders and extensions do not tell bundles apart: "a/sea.bundle" and "b/sea.bundle" are both
    // "sea".
    const auto [first, isNew] = seen.emplace(bundle.Name(), &bundle);
    if (isNew) continue;
    throw Base::FormatError(
        Base::Format("[Content Update] Two bundles have the same file name: {0} and {1}",
                     Base::Excerpt(first->second->InternalId), Base::Excerpt(bundle.InternalId)));
  }
}

void CatalogData::RequireServedOrPackaged(std::string_view remoteRoot) const {
  const std::string runtimePath = ContentPaths::RuntimePath();
  const std::string root = RuntimeProperties::Resolve(remoteRoot);
  for (const CatalogBundle& bundle : Bundles) {
    // The filled-in address is the one to check, as a runtime property could stand for a place
    // that the raw text does not show.
    const std::string id = bundle.ResolvedId();
    const bool isServed =
        id.starts_with("https://") || id.starts_with("http://") || LiesIn(id, root);
    Expect(isServed || LiesIn(id, runtimePath), bundle,
           "is neither on a server nor in the application.");
  }
}

BundleGraph CatalogData::DependencyIndices() const {
  Base::StringMap<std::size_t> indexOf;
  // Where bundles share a name, emplace keeps the first, and dependencies on that name point to
  // it.
  for (std::size_t i = 0; i < Bundles.size(); ++i) indexOf.emplace(Bundles[i].Name(), i);

  BundleGraph indices(Bundles.size());
  for (std::size_t i = 0; i < Bundles.size(); ++i) {
    for (const std::string& name : Bundles[i].Dependencies) {
      const auto found = indexOf.find(name);
      Expect(found != indexOf.end(), Bundles[i],
             "depends on the unknown \"" + Base::Excerpt(name) + "\".");
      indices[i].push_back(found->second);
    }
  }
  return indices;
}

void CatalogData::ReusePackagedBundles(const CatalogData& packaged, std::string_view remoteRoot) {
  const std::string runtimePath = ContentPaths::RuntimePath();
  Base::StringMap<const CatalogBundle*> shipped;
  for (const CatalogBundle& bundle : packaged.Bundles) {
    if (LiesIn(bundle.ResolvedId(), runtimePath)) shipped.emplace(bundle.Name(), &bundle);
  }
  const std::string root = RuntimeProperties::Resolve(remoteRoot);
  for (CatalogBundle& bundle : Bundles) {
    const auto twin = shipped.find(bundle.Name());
    // The name alone is not enough: a bundle whose content differs from the packaged one has
    // another hash and keeps its remote address.
    if (twin == shipped.end() || twin->second->Hash != bundle.Hash) continue;
    // The packaged address is copied with its runtime properties still in it, so ResolvedId goes
    // on filling them in.
    if (LiesIn(bundle.ResolvedId(), root)) bundle.InternalId = twin->second->InternalId;
  }
}

}  // namespace Vantory
