/*
 * Pairs a weak reference to each request with its own list of the operations, so that a reset
 * reaches them even after the request is gone.
 */
#include "content/assets/requests/request_recorder.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "content/assets/requests/vantory_resource_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void AssetRequestRecorder::Record(const ActiveRequestPtr& request) {
  // Only when the list has doubled, so that a request costs the same however many are held.
  if (_assetRequests.size() > 2 * _sizeAfterSweep) {
    // If a sweep leaves 10 entries, the next one comes when a call finds 21.
    std::erase_if(_assetRequests, std::mem_fn(&Entry::IsSpent));
    _sizeAfterSweep = _assetRequests.size();
  }
  _assetRequests.push_back({request, request->AsyncOpHandles()});
}

void AssetRequestRecorder::OnSoftReset() {
  _sizeAfterSweep = 0;
  for (const Entry& entry : std::exchange(_assetRequests, {})) {
    if (const auto request = entry.Request.lock()) request->OnSoftReset();
    std::ranges::for_each(entry.Operations, VantoryResourceUtils::ReleaseHandle);
  }
}

bool AssetRequestRecorder::Entry::IsSpent() const {
  // An expired request is not enough: its operations may still be loaded.
  return Request.expired() && std::ranges::none_of(Operations, &Vantory::OperationHandle::IsValid);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
