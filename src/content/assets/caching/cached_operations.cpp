/*
 * Keeps the queues so that none is ever empty: adding creates a queue together with its first
 * operation, and withdrawing erases it with its last. `Contains` and `front()` rely on this.
 */
#include "content/assets/caching/cached_operations.h"

#include <algorithm>
#include <utility>

#include "content/assets/requests/vantory_resource_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using Vantory::OperationHandle;

// An operation that still loads counts as of use, as its outcome is open. One that succeeded
// without a result object does too, since there is nothing that could have been destroyed.
bool IsOfUse(const OperationHandle& operation) {
  if (!operation.IsDone()) return true;
  const auto result = operation.ResultObject();
  return operation.Succeeded() && (!result || result->IsAlive());
}

}  // namespace

void CachedOperations::Add(const Vantory::LocationPtr& location, OperationHandle operation) {
  _queues[location].push_back(std::move(operation));
}

std::optional<OperationHandle> CachedOperations::Withdraw(const Vantory::LocationPtr& location) {
  // Looked up anew each time, because a release calls into the game, which may change the queues.
  for (auto found = _queues.find(location); found != _queues.end();
       found = _queues.find(location)) {
    // Leaves the queue before any release. From failed, destroyed, loading, the first two are
    // released, the third is returned, and the queue is erased.
    OperationHandle oldest = std::move(found->second.front());
    found->second.pop_front();
    if (found->second.empty()) _queues.erase(found);
    if (IsOfUse(oldest)) return oldest;
    VantoryResourceUtils::ReleaseHandle(oldest);
  }
  return std::nullopt;
}

void CachedOperations::AppendTo(std::vector<OperationHandle>& operations) const {
  for (const auto& [location, queue] : _queues) {
    // Copies the handles and leaves the queues as they are, so a caller that releases the copies
    // must also call `ForgetAll`.
    operations.insert(operations.end(), queue.begin(), queue.end());
  }
}

void CachedOperations::ReleaseAll() {
  // The queues are swapped out first, so a release that calls back finds this empty, and what it
  // adds stays cached.
  for (const auto& [location, queue] : std::exchange(_queues, {})) {
    std::ranges::for_each(queue, VantoryResourceUtils::ReleaseHandle);
  }
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
