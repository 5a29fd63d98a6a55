#include "platform/base/periodic_timer.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/base/immortal.h"
#include "platform/base/thread_pool.h"

namespace Base {
namespace {

using Clock = std::chrono::steady_clock;

// One timer cannot take the whole pool, or a tick that hangs would silence all the others.
constexpr int MaxOverlappingTicks = 4;
constexpr int PoolSize = 3 * MaxOverlappingTicks;

// As good as never, and short enough to add to the clock.
constexpr TimeSpan MaxInterval = std::chrono::years(100);

}  // namespace

struct PeriodicTimer::State {
  const TimeSpan Interval;
  const std::function<void()> Tick;
  // Whether a tick is waiting for a thread, and how many have one. Guarded by the scheduler's
  // mutex.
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
    _dueTimes.try_emplace(timer, Clock::now() + timer->Interval);
    if (!_thread.joinable()) {
      _pool = std::make_unique<ThreadPool>(PoolSize);
      _thread = std::thread([this] { Run(); });
    }
    _wasAdded.notify_one();
  }

  void Remove(const std::shared_ptr<State>& timer) {
    const std::lock_guard lock(_mutex);
    _dueTimes.erase(timer);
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
          _pool->Post([this, timer = timer] { RunTick(*timer); });
        }
      }
      next = std::min(next, due);
    }
    return next;
  }

  void RunTick(State& timer) {
    std::unique_lock lock(_mutex);
    if (!std::exchange(timer.IsQueued, false)) return;
    ++timer.RunningTicks;
    lock.unlock();
    timer.Tick();
    lock.lock();
    --timer.RunningTicks;
  }

  std::mutex _mutex;
  std::condition_variable _wasAdded;
  std::map<std::shared_ptr<State>, Clock::time_point> _dueTimes;
  std::unique_ptr<ThreadPool> _pool;
  std::thread _thread;
};

PeriodicTimer::PeriodicTimer(TimeSpan interval, std::function<void()> tick)
    : _state(std::make_shared<State>(std::min(interval, MaxInterval), std::move(tick))) {
  if (interval <= TimeSpan::zero()) throw std::invalid_argument("The interval must be positive.");
}

void PeriodicTimer::Start() { Scheduler::Instance().Add(_state); }

void PeriodicTimer::Stop() { Scheduler::Instance().Remove(_state); }

}  // namespace Base
