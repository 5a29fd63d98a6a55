#pragma once

#include <functional>
#include <memory>

#include "platform/base/date_time.h"

namespace Base {

// Calls back at a steady interval, on threads that all timers share; the threads grow in number
// so that a timer whose ticks hang never holds up another. A tick does not wait for the one before
// it, so slow ticks overlap; but beyond four at once ticks are skipped and do not pile up. There
// are at most four threads for each running timer, and MaxThreads in all; a tick that would need
// another is skipped too. A thread that has had no tick for a few seconds ends.
//
// Safe from any thread, a tick's own included. No call waits for a tick that is under way, not even
// the destructor, so the callback must own whatever it uses.
class PeriodicTimer {
 public:
  // The most threads that the timers of the process tick on.
  static constexpr int MaxThreads = 64;

  // Made stopped. The callback must not throw. Raises std::invalid_argument unless the interval is
  // positive.
  PeriodicTimer(TimeSpan interval, std::function<void()> tick);
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;
  ~PeriodicTimer() { Stop(); }

  // The first tick comes one interval later. Does nothing when it is running. Raises
  // std::system_error, and stays stopped, when the timers' thread cannot be started.
  void Start();
  void Stop();

 private:
  class Scheduler;
  struct State;

  std::shared_ptr<State> _state;
};

}  // namespace Base
