#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "content/assets/requests/active_asset_request.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Remembers what requests have loaded, so that a soft reset can release it all. It keeps no request
// alive, and its memory follows what is still loaded, not how many requests there have been.
class AssetRequestRecorder final : public ISoftResetListener {
 public:
  void Record(const ActiveRequestPtr& request);

  // Cancels every request, and releases every operation that is still held.
  void OnSoftReset() override;

 private:
  struct Entry {
    bool IsSpent() const;

    std::weak_ptr<ActiveAssetRequest> Request;
    OperationList Operations;
  };

  std::vector<Entry> _assetRequests;
  std::size_t _sizeAfterSweep = 0;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
