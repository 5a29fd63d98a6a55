#pragma once

#include <memory>

#include "content/assets/requests/active_request_kinds.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

class AssetDownloadRouter {
 public:
  // Starts one operation that loads each bundle of the request once. Main thread only.
  static std::shared_ptr<ActiveDownloadAssetRequest> DownloadAssetsAsync(
      const std::shared_ptr<DownloadAssetRequest>& request);
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
