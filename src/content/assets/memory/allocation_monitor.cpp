#include "content/assets/memory/allocation_monitor.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// The sizes come from a catalog, so the usage is added up in a way that wraps and stays defined.
void AllocationMonitor::MemoryAllocated(std::string_view, std::int64_t numberOfBytes) {
  __builtin_add_overflow(_currentMemoryUsage, numberOfBytes, &_currentMemoryUsage);
}

void AllocationMonitor::MemoryFreed(std::string_view, std::int64_t numberOfBytes) {
  __builtin_sub_overflow(_currentMemoryUsage, numberOfBytes, &_currentMemoryUsage);
}

bool AllocationMonitor::HasFreeSpace(std::int64_t requestedBytes) const {
  std::int64_t needed = 0;
  if (__builtin_add_overflow(_currentMemoryUsage, requestedBytes, &needed)) {
    return requestedBytes < 0;
  }
  return needed <= _softMemoryLimit;
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
