#include "platform/base/memory_reserve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "support/new_process.h"

namespace Base {
namespace {

int earlierHandlerCalls = 0;

// The game's own handler, which has nothing to give back.
void EarlierHandler() {
  ++earlierHandlerCalls;
  throw std::bad_alloc();
}

std::unique_ptr<char[]> TryAllocate(std::size_t size) {
  try {
    return std::unique_ptr<char[]>(new char[size]);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

TEST(MemoryReserve, IsGivenBackWhenMemoryRunsOutAndThenCallsTheHandlerSetBefore) {
#ifdef TIDEWELL_SANITIZED
  GTEST_SKIP() << "The address space cannot be capped under a sanitizer.";
#endif
  std::set_new_handler(&EarlierHandler);
  MemoryReserve::Refill();
  constexpr std::size_t Piece = std::size_t{6} << 20;
  std::unique_ptr<char[]> first;
  std::unique_ptr<char[]> second;
  int callsForTheFirst = -1;
  {
    // Room for a piece only once the reserve, which is larger, has been given back.
    const Testing::ProcessLimit memory(RLIMIT_AS, Testing::AddressSpace() + (2 << 20));
    // An emulator keeps the address space of its own. malloc calls no handler.
    if (std::unique_ptr<void, void (*)(void*)>(std::malloc(16 << 20), &std::free)) {
      GTEST_SKIP() << "The address space cannot be capped here.";
    }
    first = TryAllocate(Piece);
    callsForTheFirst = earlierHandlerCalls;
    second = TryAllocate(Piece);
  }
  EXPECT_TRUE(first);
  EXPECT_EQ(callsForTheFirst, 0);
  EXPECT_FALSE(second);
  EXPECT_EQ(earlierHandlerCalls, 1);
}

}  // namespace
}  // namespace Base
