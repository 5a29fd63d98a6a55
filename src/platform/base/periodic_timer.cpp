#include "platform/base/periodic_timer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/base/immortal.h"

namespace Base {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int MaxOverlappingTicks = 4;

// How long a thread without a tick waits for one before it ends.
constexpr auto IdleThreadLifetime = std::chrono::seconds(3);

// As good as never, and short enough to add to the clock.
constexpr TimeSpan MaxInterval = std::chrono::years(100);

}  // namespace

struct PeriodicTimer::State {
  const TimeSpan Interval;
  const std::function<void()> Tick;
  // Whether the timer runs, whether a tick is waiting for a thread, and how many have one. Guarded
  // by the scheduler's mutex.
  bool IsStarted = false;
  bool IsQueued = false;
  int RunningTicks = 0;
};

class PeriodicTimer::Scheduler {
 public:
  static Scheduler& Instance() {
    static Immortal<Scheduler> scheduler;
    return *scheduler;
  }

  void Add(const std::shared_ptr<State>& timer) {
    const std::lock_guard lock(_mutex);
    if (std::exchange(timer->IsStarted, true)) return;
    _dueTimes.emplace(timer, Clock::now() + timer->Interval);
    _orphanedTicks -= timer->RunningTicks;
    try {
      if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    } catch (...) {
      // Out of threads: the timer is not started, and a later Start tries again.
      _dueTimes.erase(timer);
      _orphanedTicks += timer->RunningTicks;
      timer->IsStarted = false;
      throw;
    }
    _wasAdded.notify_one();
  }

  void Remove(const std::shared_ptr<State>& timer) {
    const std::lock_guard lock(_mutex);
    if (!std::exchange(timer->IsStarted, false)) return;
    _dueTimes.erase(timer);
    _orphanedTicks += timer->RunningTicks;
    timer->IsQueued = false;
  }

 private:
  [[noreturn]] void Run() {
    std::unique_lock lock(_mutex);
    while (true) _wasAdded.wait_until(lock, QueueDueTicks());
  }

  // Returns when the next tick is due.
  Clock::time_point QueueDueTicks() {
    const Clock::time_point now = Clock::now();
    Clock::time_point next = now + MaxInterval;
    for (auto& [timer, due] : _dueTimes) {
      if (due <= now) {
        due += ((now - due) / timer->Interval + 1) * timer->Interval;
        if (timer->RunningTicks < MaxOverlappingTicks && !std::exchange(timer->IsQueued, true)) {
          Post(timer);
        }
      }
      next = std::min(next, due);
    }
    return next;
  }

  // A tick gets a thread that is free, or a new one: the ticks that hang, at most four for each
  // timer, cannot hold up those of another timer. The threads for the running timers are bounded
  // by four for each, and all of them by the ceiling; past that the tick is skipped, since one that
  // waited could wait behind ticks that hang. Called with the mutex held.
  void Post(const std::shared_ptr<State>& timer) {
    if (std::ssize(_ticks) < _idleWorkers) {
      _ticks.push_back(timer);
      _hasTick.notify_one();
      return;
    }
    const int serving = _threads - _orphanedTicks;
    if (serving < MaxOverlappingTicks * std::ssize(_dueTimes) && _threads < MaxThreads) {
      try {
        std::thread([this] { Work(); }).detach();
        ++_threads;
        _ticks.push_back(timer);
        return;
      } catch (const std::system_error&) {
        // Out of threads: the tick is skipped, as past the ceiling.
      }
    }
    timer->IsQueued = false;
  }

  void Work() {
    std::unique_lock lock(_mutex);
    while (true) {
      ++_idleWorkers;
      const bool hasTick =
          _hasTick.wait_for(lock, IdleThreadLifetime, [this] { return !_ticks.empty(); });
      --_idleWorkers;
      if (!hasTick) break;
      const std::shared_ptr<State> timer = std::move(_ticks.front());
      _ticks.pop_front();
      if (!std::exchange(timer->IsQueued, false)) continue;
      ++timer->RunningTicks;
      lock.unlock();
      timer->Tick();
      lock.lock();
      --timer->RunningTicks;
      if (!timer->IsStarted) --_orphanedTicks;
    }
    --_threads;
  }

  std::mutex _mutex;
  std::condition_variable _wasAdded;
  std::condition_variable _hasTick;
  std::map<std::shared_ptr<State>, Clock::time_point> _dueTimes;
  // The ticks that wait for a thread, in the order they came due.
  std::deque<std::shared_ptr<State>> _ticks;
  int _idleWorkers = 0;
  int _threads = 0;  // Those that run ticks, idle ones included.
  // The ticks under way of timers that no longer run, each holding a thread.
  int _orphanedTicks = 0;
  std::thread _thread;
};

PeriodicTimer::PeriodicTimer(TimeSpan interval, std::function<void()> tick)
    : _state(std::make_shared<State>(std::min(interval, MaxInterval), std::move(tick))) {
  if (interval <= TimeSpan::zero()) throw std::invalid_argument("The interval must be positive.");
}

void PeriodicTimer::Start() { Scheduler::Instance().Add(_state); }

void PeriodicTimer::Stop() { Scheduler::Instance().Remove(_state); }

}  // namespace Base
