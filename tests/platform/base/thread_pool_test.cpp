#include "platform/base/thread_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <system_error>

#include "support/new_process.h"

namespace Base {
namespace {

TEST(ThreadPool, ThatCannotStartEveryThreadRaisesAndLetsTheStartedOnesEnd) {
#ifdef TIDEWELL_SANITIZED
  GTEST_SKIP() << "The address space cannot be capped under a sanitizer.";
#endif
  // Room for a few threads' stacks, and not for sixty-four.
  const Testing::ProcessLimit memory(RLIMIT_AS, Testing::AddressSpace() + (40 << 20));
  // An emulator keeps the address space of its own.
  if (std::unique_ptr<char[]>(new (std::nothrow) char[64 << 20])) {
    GTEST_SKIP() << "The address space cannot be capped here.";
  }
  EXPECT_THROW(ThreadPool(64), std::system_error);
}

}  // namespace
}  // namespace Base
