#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/delivery/request_options.h"
#include "platform/base/json_record.h"

// A catalog as its file has it. Safe from any thread, except where it says otherwise.
namespace Vantory {

struct CatalogAsset {
  std::string Key;
  std::string Type;  // The name of an AssetKind.
  std::vector<std::string> Labels;
  std::optional<std::int64_t> RuntimeSize;
  std::optional<std::int64_t> CloneSize;
  TIDEWELL_JSON_RECORD(Key, Type, Labels, RuntimeSize, CloneSize)
};

struct CatalogBundle {
  // The file's name without its extension.
  std::string Name() const;

  // Its address with the runtime properties filled in. Main thread only.
  std::string ResolvedId() const;

  std::string InternalId;
  std::string Hash;
  std::int64_t Size = 0;
  RequestOptions Requests;
  std::vector<std::string> Dependencies;  // The names of other bundles.
  std::vector<CatalogAsset> Assets;
  TIDEWELL_JSON_RECORD(InternalId, Hash, Size, Requests, Dependencies, Assets)
};

// For each bundle of a catalog, the indices of those that it depends on directly.
using BundleGraph = std::vector<std::vector<std::size_t>>;

// The bundle itself, and then each one that it needs, the nearest first. There must be no cycle.
std::vector<std::size_t> BundlesNeededBy(const BundleGraph& dependencies, std::size_t bundle);

struct CatalogData {
  // Where a text comes from, which sets its budgets.
  enum class Origin { Given, Stored };

  // Reads and validates it. Raises a FormatError, and a BudgetError that names the catalog by its
  // file or address for a text over the budget of a catalog (met before its records grow past it)
  // or a lack of memory. A text that the application stored may be a little larger than one that
  // it was given.
  static CatalogData Parse(std::string_view text, std::string_view name = {},
                           Origin origin = Origin::Given);

  // The hash by which a file with this text is published.
  static std::string HashOf(std::string_view text);

  std::string ToText() const;

  // The text that the application stores: only the members that hold other than what a record
  // starts with, so that it reads back the same, and is no longer and has no more values than the
  // text that it was read from, besides the hashes.
  std::string ToStoredText() const;

  // Raises a FormatError for no bundles at all, a bundle whose name or address could leave its
  // folder, a bad hash, size or type, and dependencies that are missing, form a cycle or are too
  // many to hold in memory.
  void Validate() const;

  // The cache and the reuse of packaged bundles both go by a file's name. This raises a FormatError
  // that names two bundles which share one. It passes over every bundle, so it belongs off the
  // main thread.
  void RequireDistinctFileNames() const;

  // A server must not make the application open other files of the device. This raises a
  // FormatError for a bundle that is not on HTTP or HTTPS, below the root that the catalog came
  // from, or in the packaged content. Main thread only.
  void RequireServedOrPackaged(std::string_view remoteRoot) const;

  BundleGraph DependencyIndices() const;

  // Points each bundle below the remote root at the packaged file, where the application ships with
  // the same name and hash. Main thread only.
  void ReusePackagedBundles(const CatalogData& packaged, std::string_view remoteRoot);

  std::vector<CatalogBundle> Bundles;

  // What the records took in memory as they were read, and what a locator would make of them, as
  // Budgets::CatalogMemory counts it; 0 for a catalog that was made otherwise. Not part of the
  // text.
  std::size_t HeldBytes = 0;

  // Only for a catalog that was downloaded: the hash that it was published under, and the settings
  // hash of the application that stored it.
  std::optional<std::string> LocalHash;
  std::optional<std::string> StoredBy;
  TIDEWELL_JSON_RECORD(Bundles, LocalHash, StoredBy)
};

}  // namespace Vantory
