#pragma once

#include <cstddef>

namespace Testing {

// How often this thread has called operator new. A program that uses it has that operator replaced.
std::size_t AllocationCount();

// How often the work allocates on this thread.
template <class Work>
std::size_t CountAllocations(Work&& work) {
  const std::size_t before = AllocationCount();
  work();
  return AllocationCount() - before;
}

}  // namespace Testing
