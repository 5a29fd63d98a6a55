#pragma once

#include <filesystem>

#include "content/updates/catalog_address_paths.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

class CacheLocationProvider {
 public:
  // The bundle cache's folder, as it was at the first call. Main thread only.
  static const std::filesystem::path& CacheLocationRoot();
};

// The labels that the game's catalogs use.
struct MarloCatalogUtils {
  static constexpr auto PackageInBuildTag = Vantory::CatalogAddressPaths::PackageInBuildTag;
  static constexpr auto LatestTag = "Latest";
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
