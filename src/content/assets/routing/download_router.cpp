/*
 * Starts the dependency download for a request and bundles the request, the operation and the
 * callbacks into one active request.
 */
#include "content/assets/routing/download_router.h"

#include <utility>

#include "content/updates/download_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

std::shared_ptr<ActiveDownloadAssetRequest> AssetDownloadRouter::DownloadAssetsAsync(
    const std::shared_ptr<DownloadAssetRequest>& request) {
  // Made before the download, which needs its progress callback, and then moved into the active
  // request.
  AssetDownloadCallbackRouter callbacks;
  const auto download = Vantory::DownloadUtils::DownloadDependenciesAsync(
      request->AssetsToRequest(), /*autoReleaseHandle=*/false,
      callbacks.AssetSystemProgressCallback());
  return std::make_shared<ActiveDownloadAssetRequest>(request, download, std::move(callbacks));
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
