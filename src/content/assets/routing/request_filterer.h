#pragma once

#include "content/resources/resource_location.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Sorts locations by whether they need a download, as DownloadUtils sees it. Main thread only.
class AssetRequestFilterer {
 public:
  enum FilterOptions { None = 0, RemoveDownloads = 1, KeepOnlyDownloads = 2 };

  friend constexpr FilterOptions operator|(FilterOptions a, FilterOptions b) {
    return static_cast<FilterOptions>(+a | +b);
  }

  // RemoveDownloads lets those through that need none, and KeepOnlyDownloads the others.
  static Vantory::LocationList FilterOutLocations(Vantory::LocationList locations,
                                                  FilterOptions options);
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
