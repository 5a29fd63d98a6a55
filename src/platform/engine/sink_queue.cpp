#include "platform/engine/sink_queue.h"

#include <algorithm>
#include <condition_variable>
#include <string>
#include <thread>
#include <utility>

#include "platform/base/immortal.h"
#include "platform/base/thread_pool.h"

namespace Engine {
namespace {

// What the queues may hold together: it bounds the memory that a slow disk can make a download
// take, and lets the transfers run that far ahead of it.
constexpr std::size_t BudgetBytes = 16 << 20;

// A worker takes that many steps of one queue before the others get their turn.
constexpr int StepsPerTurn = 8;

// Never destroyed, so that a transfer that ends while the process exits still finds it.
Base::ThreadPool& Workers() {
  static Base::Immortal<Base::ThreadPool> workers(SinkQueue::WorkerCount());
  return *workers;
}

class Budget {
 public:
  static Budget& Shared() {
    static Base::Immortal<Budget> budget;
    return *budget;
  }

  // Waits until the bytes fit, unless nothing is queued.
  void Take(std::size_t size) {
    std::unique_lock lock(_mutex);
    _hasRoom.wait(lock, [&] { return _queued == 0 || _queued + size <= BudgetBytes; });
    _queued += size;
  }

  void Give(std::size_t size) {
    {
      const std::lock_guard lock(_mutex);
      _queued -= size;
    }
    _hasRoom.notify_all();
  }

 private:
  std::mutex _mutex;
  std::condition_variable _hasRoom;
  std::size_t _queued = 0;
};

}  // namespace

int SinkQueue::WorkerCount() {
  // Half the cores hash and write what a fast connection brings, and leave the others to the
  // frames and the transfers. Beyond eight, the disk is the limit.
  static const int count =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 8);
  return count;
}

void SinkQueue::Write(std::string_view bytes) {
  if (_hasFailed) {
    std::exception_ptr failure;
    {
      const std::lock_guard lock(_mutex);
      failure = _failure;
    }
    std::rethrow_exception(failure);
  }
  Budget::Shared().Take(bytes.size());
  Post([this, piece = std::string(bytes)] {
    Attempt([&] { _sink->Write(piece); });
    Budget::Shared().Give(piece.size());
  });
}

void SinkQueue::End(bool finish, std::function<void(std::exception_ptr)> then) {
  Post([this, finish, then = std::move(then)] {
    if (finish) Attempt([&] { _sink->Finish(); });
    _sink.reset();
    std::exception_ptr failure;
    {
      const std::lock_guard lock(_mutex);
      failure = _failure;
    }
    then(failure);
  });
}

void SinkQueue::Post(std::function<void()> step) {
  {
    const std::lock_guard lock(_mutex);
    _steps.push_back(std::move(step));
    if (std::exchange(_isRunning, true)) return;
  }
  Workers().Post([self = shared_from_this()] { self->Run(); });
}

void SinkQueue::Run() {
  std::unique_lock lock(_mutex);
  for (int taken = 0; taken < StepsPerTurn && !_steps.empty(); ++taken) {
    std::function<void()> step = std::move(_steps.front());
    _steps.pop_front();
    lock.unlock();
    std::exchange(step, nullptr)();
    lock.lock();
  }
  if (_steps.empty()) {
    _isRunning = false;
  } else {
    Workers().Post([self = shared_from_this()] { self->Run(); });
  }
}

void SinkQueue::Attempt(const std::function<void()>& step) {
  if (_hasFailed) return;
  try {
    step();
  } catch (...) {
    const std::lock_guard lock(_mutex);
    _failure = std::current_exception();
    _hasFailed = true;
  }
}

}  // namespace Engine
