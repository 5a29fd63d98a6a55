#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/engine/web_request.h"

namespace Engine {

// Hands a download's body to its sink on worker threads that all downloads share, so that writing
// and hashing overlap the transfers. The sink is called one step at a time and in order, with the
// bytes gathered into large pieces. Together the queues hold a bounded number of bytes, those
// still being gathered included, each piece counted for the room that it holds however little of
// it is filled: a write waits while they are full, or is refused.
class SinkQueue : public std::enable_shared_from_this<SinkQueue> {
 public:
  // The workers that all the queues share: half the cores, from one to four.
  static int WorkerCount();

  // Once `isAborted` is set, from any thread, the steps that are queued are left out, and only one
  // that is under way is waited for; the queue has then failed with "Request aborted".
  explicit SinkQueue(std::shared_ptr<IDownloadSink> sink,
                     std::shared_ptr<const std::atomic<bool>> isAborted = nullptr)
      : _sink(std::move(sink)), _isAborted(std::move(isAborted)) {}
  SinkQueue(const SinkQueue&) = delete;
  SinkQueue& operator=(const SinkQueue&) = delete;
  // Gives back the room of what was gathered for a queue that never came to its End.
  ~SinkQueue();

  // Copies the bytes for the sink, which gets them once enough have been gathered, at a Flush or at
  // the End. Raises the error of a step that failed before, or the one that kept the workers from
  // starting, so that the transfer ends early. Transfer thread only.
  void Write(std::string_view bytes);

  // Copies the bytes for the sink, like Write, unless the queues are full: then it copies nothing,
  // hands over what was gathered and returns false, and the room listener is called on a worker
  // thread once the workers have given back enough for these bytes. Transfer thread only.
  bool TryWrite(std::string_view bytes);

  // Hands what was gathered to the sink, for a transfer that has paused. An error comes with the
  // next write or at the End. Transfer thread only.
  void Flush();

  // Whether that many bytes would fit now, in a piece of their own.
  static bool HasRoom(std::size_t size);

  // The one function that learns of room after a refused write, or null. It is called under a lock
  // that SetRoomListener takes too, so that once it has been replaced it is no longer called.
  static void SetRoomListener(std::function<void()> listener);

  // The last step: finishes the sink when `finish` is true and every write succeeded, lets the sink
  // go, and only then calls `then` on a worker thread with the first error, or null. Call it once.
  // When no worker can be started, it all happens at once on the calling thread, with that error.
  void End(bool finish, std::function<void(std::exception_ptr)> then);

 private:
  void RaiseFailure();
  // The room that a piece for that many bytes holds: a large piece, or a larger one for them.
  static std::size_t PieceRoomFor(std::size_t size);
  // The room in the budget that the bytes need: none while they fit into the piece being gathered,
  // or else that of a new piece, once the one before has been handed over. Raises as Write does.
  std::size_t MakeRoomFor(std::size_t size);
  // Adds the bytes to those gathered, in a new piece when `room`, taken in the budget for it, is
  // not 0, and hands them over once they make a piece. Raises the error when the workers cannot be
  // started.
  void Gather(std::string_view bytes, std::size_t room);
  // Queues a step that writes the gathered bytes. Returns false, having given their room back,
  // when the workers cannot be started.
  bool PostGathered();
  // Queues the step. Returns false, and drops it, when the workers cannot be started; the queue
  // has then failed with that error.
  bool Post(std::function<void()> step);
  void Run();
  void Attempt(const std::function<void()>& step);

  std::shared_ptr<IDownloadSink> _sink;  // The workers'.
  const std::shared_ptr<const std::atomic<bool>> _isAborted;
  std::exception_ptr _failure;  // Guarded by the mutex.
  std::atomic<bool> _hasFailed = false;
  // The transfer thread's: the piece being gathered, and the room in the budget that it holds, or
  // 0 when there is none.
  std::string _gathered;
  std::size_t _pieceRoom = 0;

  std::mutex _mutex;
  std::deque<std::function<void()>> _steps;
  bool _isRunning = false;
};

}  // namespace Engine
