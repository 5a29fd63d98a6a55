/*
 * Keeps the locations whose kind, download or not, has its bit in the options, in their order.
 */
#include "content/assets/routing/request_filterer.h"

#include "content/updates/download_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

Vantory::LocationList AssetRequestFilterer::FilterOutLocations(Vantory::LocationList locations,
                                                               FilterOptions options) {
  std::erase_if(locations, [options](const Vantory::LocationPtr& location) {
    const bool isDownload = Vantory::DownloadUtils::GetDownloadSizeAssumeSyncSuccess(location) > 0;
    // With RemoveDownloads (1), size 0 tests 1 & 1 and stays, while size 500 tests 1 & 2 and goes.
    return !(options & (isDownload ? KeepOnlyDownloads : RemoveDownloads));
  });
  return locations;
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
