/*
 * Checks that pooled builders are reused, come back exactly once and can be shared between
 * threads. A DisposableStringBuilder gives its builder back when it is disposed, assigned over or
 * destroyed, and DebugCount tells how many lie in the pool.
 */
#include "text/builder/string_builder_pool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/allocations.h"

namespace Vell::Text {
namespace {

using Pool = StringBuilderPool;

TEST(StringBuilderPool, ReusesStorageWithoutAllocating) {
  // The temporary returns to the pool at the end of this statement, so the pointer shows which
  // storage comes back. Its 100 characters outgrew the first storage, hence the capacity of 250
  // below.
  const char16_t* storage = Pool::Acquire().Append(std::string(100, 'x')).GetBuffer().data();
  const auto work = [&] {
    DisposableStringBuilder builder = Pool::Acquire();
    EXPECT_EQ(builder.GetBuffer().data(), storage);
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Capacity(), 250);
  };
  EXPECT_EQ(Testing::CountAllocations(work), 0);
}

TEST(StringBuilderPool, TakesEachBuilderOnce) {
  {
    DisposableStringBuilder disposed = Pool::Acquire();
    DisposableStringBuilder moved = Pool::Acquire();
    DisposableStringBuilder replaced = Pool::Acquire();
    // Disposing and then releasing counts once. The assignment returns the builder that "replaced"
    // held, which makes two, and the one it took over follows at the end of the scope.
    disposed.Dispose();
    Pool::Release(disposed);
    replaced = std::move(moved);
    EXPECT_EQ(Pool::DebugCount(), 2);
  }
  EXPECT_EQ(Pool::DebugCount(), 3);
}

TEST(StringBuilderPool, KeepsTheMainThreadsBuildersApart) {
  DisposableStringBuilder builder = Pool::Acquire();
  builder.SetCapacity(100);
  // The builder goes to the pool of the other threads, so the main thread gets a new one with 32.
  // The counts expect an empty pool at the start.
  std::thread([&] { builder.Dispose(); }).join();
  EXPECT_EQ(Pool::Acquire().Capacity(), 32);
  EXPECT_EQ(Pool::DebugCount(), 2);

  std::thread([] { Pool::ReleaseAll(); }).join();
  EXPECT_EQ(Pool::DebugCount(), 1);
  std::thread([] { Pool::Acquire(); }).join();
  Pool::ReleaseAll();
  EXPECT_EQ(Pool::DebugCount(), 0);
}

TEST(StringBuilderPool, ServesManyThreadsAtOnce) {
  const auto work = [](const SmallString64& name) {
    for (int round = 0; round < 2000; ++round) {
      DisposableStringBuilder builder = Pool::Acquire();
      builder.Append(name).Append(round);
      // Emptying the pool must not touch the builders that other threads are using.
      if (Pool::DebugCount() > 2) Pool::ReleaseAll();
      ASSERT_EQ(builder.ToUtf8(), name.ToUtf8() + std::to_string(round));
    }
  };
  Pool::Acquire();
  std::vector<std::thread> workers;
  for (const char* name : {"a", "b", "c", "d"}) workers.emplace_back(work, name);
  work("main");
  for (std::thread& worker : workers) worker.join();
}

}  // namespace
}  // namespace Vell::Text
