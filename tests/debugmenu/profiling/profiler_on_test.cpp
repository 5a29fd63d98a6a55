/*
 * Times two scopes under one name, one ended by Dispose and one by leaving its block, and checks
 * that neither allocates.
 */
#define ENABLE_PROFILER

#include <gtest/gtest.h>

#include "debugmenu/profiling/scoped_profiler.h"
#include "support/allocations.h"

namespace Vell::Profiling {
namespace {

constexpr std::string_view Name = "A name too long for a small string";

TEST(ScopedProfiler, TimesEachScopeOnceUnderItsName) {
  using Clock = Engine::ProfilerSampler::Clock;
  // Made before allocations are counted, since a first use may allocate.
  const Engine::ProfilerSampler& sampler = ScopedProfiler::CreateOrGetSample(Name);
  const auto before = Clock::now();
  const auto allocations = Testing::CountAllocations([&] {
    auto early = ScopedProfiler::Sample(Name);
    early.Dispose();
    const auto scope = ScopedProfiler::Sample(Name);
    // Spins until the clock moves, so that the measured time exceeds zero.
    for (const auto begun = Clock::now(); Clock::now() == begun;) continue;
    EXPECT_EQ(sampler.SampleCount(), 1u);
  });
  EXPECT_EQ(allocations, 0u);
  // The destructor of early must not count it again.
  EXPECT_EQ(sampler.SampleCount(), 2u);
  EXPECT_GT(sampler.TotalTime(), Clock::duration::zero());
  EXPECT_LE(sampler.TotalTime(), Clock::now() - before);
  EXPECT_EQ(ScopedProfiler::CreateOrGetSample("Another").SampleCount(), 0u);
}

}  // namespace
}  // namespace Vell::Profiling
