/*
 * Checks catalog hashes and derives a catalog's cached path and linked location from its record.
 */
#include "content/updates/remote_catalog_data.h"

#include <algorithm>

#include "content/delivery/content_paths.h"
#include "platform/base/errors.h"

namespace Vantory {

void RemoteCatalogData::RequireSafeHash(std::string_view hash) {
  // Compares plain ASCII ranges, so the locale plays no part. "ab-1_" passes, while "../x" fails
  // at its first dot.
  const auto isSafe = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '_';
  };
  if (hash.empty() || !std::ranges::all_of(hash, isSafe)) {
    throw Base::FormatError("A catalog hash must be made of letters, digits, '-' and '_'.");
  }
}

std::string RemoteCatalogData::CachedJsonFilePath() const {
  return WithExtension(CachedHashFilePath(), ".json");
}

LocationPtr RemoteCatalogData::CreateRemoteCatalogLocation() const {
  for (const LocationPtr& hash : {RemoteHashLocation, CachedHashLocation}) {
    // The location is shared and is changed in place, even though this method is const. The check
    // keeps a second call from adding the same hash twice.
    if (std::ranges::count(CatalogLocation->Dependencies(), hash) == 0) {
      CatalogLocation->AddDependency(hash);
    }
  }
  return CatalogLocation;
}

}  // namespace Vantory
