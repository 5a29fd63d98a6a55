#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

namespace Engine {

// Counts and times the runs of one named piece of work, by the clock. Runs may nest or overlap, and
// each counts in full. Safe from any thread.
class ProfilerSampler {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProfilerSampler(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }

  // End takes what Begin returned.
  [[nodiscard]] Clock::time_point Begin() const { return Clock::now(); }
  void End(Clock::time_point begun) {
    _totalTicks += (Clock::now() - begun).count();
    ++_sampleCount;
  }

  // Of the runs that have ended.
  std::uint64_t SampleCount() const { return _sampleCount; }
  Clock::duration TotalTime() const { return Clock::duration(_totalTicks); }

 private:
  const std::string _name;
  std::atomic<std::uint64_t> _sampleCount = 0;
  std::atomic<Clock::rep> _totalTicks = 0;
};

}  // namespace Engine
