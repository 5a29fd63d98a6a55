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

  std::string InternalId;
  std::string Hash;
  std::int64_t Size = 0;
  RequestOptions Requests;
  std::vector<std::string> Dependencies;  // The names of other bundles.
  std::vector<CatalogAsset> Assets;
  TIDEWELL_JSON_RECORD(InternalId, Hash, Size, Requests, Dependencies, Assets)
};

struct CatalogData {
  // Reads and validates it. Raises a FormatError.
  static CatalogData Parse(std::string_view text);

  // The hash by which a file with this text is published.
  static std::string HashOf(std::string_view text);

  std::string ToText() const;

  // Raises a FormatError for no bundles at all, a bundle whose name or address could leave its
  // folder, a bad hash, size or type, and dependencies that are missing or form a cycle.
  void Validate() const;

  // For each bundle, the indices of those that it depends on directly.
  std::vector<std::vector<std::size_t>> DependencyIndices() const;

  // Points each bundle below the remote root at the packaged file, where the application ships with
  // the same name and hash. Main thread only.
  void ReusePackagedBundles(const CatalogData& packaged, std::string_view remoteRoot);

  std::vector<CatalogBundle> Bundles;

  // Only for a catalog that was downloaded: the hash that it was published under, and the settings
  // hash of the application that stored it.
  std::optional<std::string> LocalHash;
  std::optional<std::string> StoredBy;
  TIDEWELL_JSON_RECORD(Bundles, LocalHash, StoredBy)
};

}  // namespace Vantory
