#include "platform/engine/sink_queue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

namespace Engine {
namespace {

// A sink that takes nothing until it is opened, as a disk that has fallen far behind.
class GatedSink final : public IDownloadSink {
 public:
  void Write(std::string_view) override {
    std::unique_lock lock(_mutex);
    _opened.wait(lock, [&] { return _isOpen; });
  }
  void Finish() override {}

  void Open() {
    {
      const std::lock_guard lock(_mutex);
      _isOpen = true;
    }
    _opened.notify_all();
  }

 private:
  std::mutex _mutex;
  std::condition_variable _opened;
  bool _isOpen = false;
};

TEST(SinkQueue, CountsAPieceForTheRoomThatItHoldsAndNotForItsBytes) {
  const auto sink = std::make_shared<GatedSink>();
  const auto queue = std::make_shared<SinkQueue>(sink);
  // A body that trickles in to a slow sink: each byte is handed over alone, as a transfer that
  // slows down does, in a piece that holds room for many.
  int taken = 0;
  while (taken < 1000 && queue->TryWrite("x")) {
    queue->Flush();
    ++taken;
  }
  // The budget of 16 MiB holds 256 pieces of 64 KiB.
  EXPECT_LE(taken, 257);
  EXPECT_GE(taken, 200);

  sink->Open();
  std::promise<void> ended;
  queue->End(false, [&](std::exception_ptr) { ended.set_value(); });
  ended.get_future().wait();
  EXPECT_TRUE(SinkQueue::HasRoom(16 << 20));
}

}  // namespace
}  // namespace Engine
