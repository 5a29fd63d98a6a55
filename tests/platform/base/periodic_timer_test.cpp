#include "platform/base/periodic_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Base {
namespace {

using namespace std::chrono_literals;

int ThreadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// Runs `sample` until the condition holds, and raises an error after a minute.
void WaitUntil(const std::function<bool()>& condition, const std::function<void()>& sample = {}) {
  const auto deadline = std::chrono::steady_clock::now() + 1min;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("Waited in vain.");
    if (sample) sample();
    std::this_thread::sleep_for(1ms);
  }
}

TEST(PeriodicTimer, BoundsItsThreadsAndEndsThoseThatAreLeftIdle) {
  // A sanitizer starts a thread of its own along with the first other one.
  std::thread([] {}).join();
  const int before = ThreadCount();
  // The thread that schedules the ticks stays.
  const int ceiling = before + 1 + PeriodicTimer::MaxThreads;
  int most = 0;
  const auto sample = [&] { most = std::max(most, ThreadCount()); };

  // Quick ticks, many due at once.
  const auto quickTicks = std::make_shared<std::atomic<int>>(0);
  std::vector<std::unique_ptr<PeriodicTimer>> timers;
  for (int i = 0; i < 500; ++i) {
    timers.push_back(std::make_unique<PeriodicTimer>(1ms, [quickTicks] { ++*quickTicks; }));
    timers.back()->Start();
  }
  WaitUntil([&] { return *quickTicks >= 5000; }, sample);
  timers.clear();
  EXPECT_LE(most, ceiling);

  // Slow ticks, as many as may overlap, and more than the ceiling in all.
  const auto mayEnd = std::make_shared<std::atomic<bool>>(false);
  const auto slowTicks = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < 32; ++i) {
    timers.push_back(std::make_unique<PeriodicTimer>(1ms, [mayEnd, slowTicks] {
      ++*slowTicks;
      while (!*mayEnd) std::this_thread::sleep_for(1ms);
    }));
    timers.back()->Start();
  }
  WaitUntil([&] { return *slowTicks >= 64; }, sample);
  timers.clear();
  *mayEnd = true;
  EXPECT_LE(most, ceiling);
  EXPECT_EQ(*slowTicks, 64);

  // Once no timer is left, each thread ends after a while.
  WaitUntil([&] { return ThreadCount() <= before + 1; });
}

TEST(PeriodicTimer, TicksThatHangHoldUpNoOtherTimerEvenOnceTheirTimerIsGone) {
  const auto mayEnd = std::make_shared<std::atomic<bool>>(false);
  const auto hanging = std::make_shared<std::atomic<int>>(0);
  const auto others = std::make_shared<std::atomic<int>>(0);
  auto hangs = std::make_unique<PeriodicTimer>(1ms, [mayEnd, hanging] {
    ++*hanging;
    while (!*mayEnd) std::this_thread::sleep_for(1ms);
  });
  PeriodicTimer other(1ms, [others] { ++*others; });
  hangs->Start();
  WaitUntil([&] { return *hanging == 4; });
  other.Start();
  WaitUntil([&] { return *others >= 100; });
  hangs.reset();
  const int before = *others;
  WaitUntil([&] { return *others >= before + 100; });
  EXPECT_EQ(*hanging, 4);
  *mayEnd = true;
}

}  // namespace
}  // namespace Base
