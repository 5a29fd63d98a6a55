#include "platform/engine/sink_queue.h"

#include <algorithm>
#include <condition_variable>
#include <string>
#include <thread>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/base/thread_pool.h"

namespace Engine {
namespace {

// What the queues may hold together: it bounds the memory that a slow disk can make a download
// take, and lets the transfers run that far ahead of it.
constexpr std::size_t BudgetBytes = 16 << 20;

// The bytes are handed to the workers in pieces of about this size, however small the pieces are
// that arrive: each hand-over costs a lock, an allocation and often the waking of a worker, and
// each piece a write to the disk.
constexpr std::size_t PieceBytes = 64 << 10;

// What all the queues may gather together, a part of their budget. The rest can always be freed
// by the workers, so a write that waits for room cannot wait for ever on bytes still gathered.
constexpr std::size_t GatheredBytes = BudgetBytes / 4;
std::atomic<std::size_t> gatheredTotal = 0;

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
    if (size == 0) return;
    std::unique_lock lock(_mutex);
    _hasRoom.wait(lock, [&] { return Fits(size); });
    _queued += size;
  }

  // Takes room for the bytes if they fit. If not, the listener is called once they would.
  bool TryTake(std::size_t size) {
    if (size == 0) return true;
    const std::lock_guard lock(_mutex);
    if (!Fits(size)) {
      _wanted = _wanted ? std::min(_wanted, size) : size;
      return false;
    }
    _queued += size;
    return true;
  }

  bool HasRoom(std::size_t size) {
    const std::lock_guard lock(_mutex);
    return Fits(size);
  }

  void Give(std::size_t size) {
    {
      const std::lock_guard lock(_mutex);
      _queued -= size;
      // Called under the lock, so that a listener that is being taken away is not called after.
      if (_wanted && Fits(_wanted)) {
        _wanted = 0;
        if (_listener) _listener();
      }
    }
    _hasRoom.notify_all();
  }

  void SetRoomListener(std::function<void()> listener) {
    const std::lock_guard lock(_mutex);
    _listener = std::move(listener);
  }

 private:
  bool Fits(std::size_t size) const { return _queued == 0 || _queued + size <= BudgetBytes; }

  std::mutex _mutex;
  std::condition_variable _hasRoom;
  std::size_t _queued = 0;
  std::size_t _wanted = 0;  // The smallest piece that was refused since the listener was called.
  std::function<void()> _listener;
};

}  // namespace

int SinkQueue::WorkerCount() {
  // Half the cores hash and write what a fast connection brings, and leave the others to the
  // frames and the transfers. Beyond four, each thread's stack costs more of a small address space
  // than it gains.
  static const int count =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4);
  return count;
}

SinkQueue::~SinkQueue() {
  if (_pieceRoom == 0) return;
  gatheredTotal -= _pieceRoom;
  Budget::Shared().Give(_pieceRoom);
}

void SinkQueue::Write(std::string_view bytes) {
  RaiseFailure();
  if (bytes.empty()) return;
  // What this queue gathered is handed over before the wait, since only the workers make room.
  const std::size_t room = MakeRoomFor(bytes.size());
  Budget::Shared().Take(room);
  Gather(bytes, room);
}

bool SinkQueue::TryWrite(std::string_view bytes) {
  RaiseFailure();
  if (bytes.empty()) return true;
  // When the transfer has to wait, what was gathered has been handed over: its bytes must not.
  const std::size_t room = MakeRoomFor(bytes.size());
  if (!Budget::Shared().TryTake(room)) return false;
  Gather(bytes, room);
  return true;
}

bool SinkQueue::HasRoom(std::size_t size) { return Budget::Shared().HasRoom(PieceRoomFor(size)); }

std::size_t SinkQueue::PieceRoomFor(std::size_t size) { return std::max(size, PieceBytes); }

std::size_t SinkQueue::MakeRoomFor(std::size_t size) {
  if (_pieceRoom != 0 && _gathered.size() + size <= _pieceRoom) return 0;
  if (!PostGathered()) RaiseFailure();
  return PieceRoomFor(size);
}

void SinkQueue::SetRoomListener(std::function<void()> listener) {
  Budget::Shared().SetRoomListener(std::move(listener));
}

void SinkQueue::RaiseFailure() {
  if (!_hasFailed) return;
  std::exception_ptr failure;
  {
    const std::lock_guard lock(_mutex);
    failure = _failure;
  }
  std::rethrow_exception(failure);
}

void SinkQueue::Gather(std::string_view bytes, std::size_t room) {
  bool isFull = false;
  if (room != 0) {
    _gathered.reserve(room);
    _pieceRoom = room;
    isFull = (gatheredTotal += room) > GatheredBytes;
  }
  _gathered.append(bytes);
  if ((isFull || _gathered.size() >= PieceBytes) && !PostGathered()) RaiseFailure();
}

bool SinkQueue::PostGathered() {
  if (_pieceRoom == 0) return true;
  const std::size_t room = std::exchange(_pieceRoom, 0);
  gatheredTotal -= room;
  const bool isQueued = Post([this, room, piece = std::exchange(_gathered, {})] {
    Attempt([&] { _sink->Write(piece); });
    Budget::Shared().Give(room);
  });
  // Otherwise the workers could not be started, and the queue has failed with that error.
  if (!isQueued) Budget::Shared().Give(room);
  return isQueued;
}

void SinkQueue::Flush() { PostGathered(); }

void SinkQueue::End(bool finish, std::function<void(std::exception_ptr)> then) {
  auto last = [this, finish, then = std::move(then)] {
    if (finish) Attempt([&] { _sink->Finish(); });
    _sink.reset();
    std::exception_ptr failure;
    {
      const std::lock_guard lock(_mutex);
      failure = _failure;
    }
    then(failure);
  };
  // Without a worker no step of this queue is waiting or running, so the last one may run here.
  // It finishes nothing, since the queue has failed.
  if (!PostGathered() || !Post(last)) last();
}

bool SinkQueue::Post(std::function<void()> step) {
  {
    const std::lock_guard lock(_mutex);
    _steps.push_back(std::move(step));
    if (std::exchange(_isRunning, true)) return true;
  }
  try {
    Workers().Post([self = shared_from_this()] { self->Run(); });
    return true;
  } catch (...) {
    // The pool could not be started: out of threads or memory. A later download tries again.
    const std::lock_guard lock(_mutex);
    _steps.clear();
    _isRunning = false;
    if (!_hasFailed) {
      _failure =
          std::make_exception_ptr(Base::IoError("No thread could be started to store the body: " +
                                                Base::MessageOf(std::current_exception())));
    }
    _hasFailed = true;
    return false;
  }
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
    // A step that is left out fails the queue, so that a transfer that ended just before its abort
    // took effect is not taken for one whose sink has everything.
    if (_isAborted && *_isAborted) throw Base::IoError("Request aborted");
    step();
  } catch (...) {
    const std::lock_guard lock(_mutex);
    _failure = std::current_exception();
    _hasFailed = true;
  }
}

}  // namespace Engine
