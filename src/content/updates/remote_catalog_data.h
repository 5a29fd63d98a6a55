#pragma once

#include <string>
#include <string_view>

#include "content/resources/resource_location.h"

namespace Vantory {

// Where the catalog with one hash lies, on the server and in the content cache folder.
struct RemoteCatalogData {
  // A hash comes from outside and goes into paths and URLs. This raises a FormatError unless it is
  // made of letters, digits, '-' and '_'.
  static void RequireSafeHash(std::string_view hash);

  std::string CachedHashFilePath() const { return CachedHashLocation->ResolvedId(); }
  std::string CachedJsonFilePath() const;

  // The catalog's location, with the remote and then the cached hash as its dependencies.
  LocationPtr CreateRemoteCatalogLocation() const;

  std::string Hash;
  LocationPtr CatalogLocation;
  LocationPtr CachedHashLocation;
  LocationPtr RemoteHashLocation;
};

}  // namespace Vantory
