/*
 * Without the switch a sample can be taken and disposed of but is not counted; memory figures
 * print as plain numbers, negative ones included.
 */
#include <gtest/gtest.h>

#include "debugmenu/profiling/memory_info.h"
#include "debugmenu/profiling/scoped_profiler.h"

namespace Vell::Profiling {
namespace {

TEST(ScopedProfiler, DoesNothingWithoutTheSwitch) {
  ScopedProfiler::Sample("Work").Dispose();
  EXPECT_EQ(ScopedProfiler::CreateOrGetSample("Work").SampleCount(), 0u);
}

TEST(MemoryInfo, IsTwoLinesOfText) {
  EXPECT_EQ((MemoryInfo{1024, -2048}.ToString()), "resident_size: 1024\nvirtual_size: -2048");
}

}  // namespace
}  // namespace Vell::Profiling
