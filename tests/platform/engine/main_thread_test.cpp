#include "platform/engine/main_thread.h"

#include <gmock/gmock.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/frame_loop.h"
#include "support/console_capture.h"
#include "support/test_app.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(MainThread, ServesWhatIsPostedBetweenFramesAsItArrivesInOrderAndOnTheMainThread) {
  Testing::ConsoleCapture console;
  Testing::TestApp app;
  const std::thread::id mainThread = std::this_thread::get_id();
  const std::uint64_t frames = Time::FrameCount();
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
  std::thread later;
  const auto note = [&](std::string name) {
    ran.push_back(std::move(name));
    threads.push_back(std::this_thread::get_id());
  };
  // The second and third are posted only once the main thread has begun to wait, by a thread
  // that the first one starts.
  std::thread([&] {
    PostToMainThread([&] {
      note("first");
      later = std::thread([&] {
        PostToMainThread([&] {
          note("second");
          throw std::runtime_error("a posted failure");
        });
        PostToMainThread([&] { note("third"); });
      });
    });
  }).join();

  for (int round = 0; round < 100 && ran.size() < 3; ++round) {
    EXPECT_TRUE(ServePostedCallbacks(Clock::now() + 60s));
  }
  if (later.joinable()) later.join();
  EXPECT_THAT(ran, ElementsAre("first", "second", "third"));
  EXPECT_THAT(threads, ElementsAre(mainThread, mainThread, mainThread));
  EXPECT_EQ(Time::FrameCount(), frames);
  // Reported as the frame loop reports it, and the others went on.
  EXPECT_THAT(console.Messages(), Contains(HasSubstr("a posted failure")));

  // With nothing posted it waits until the time has come.
  const Clock::time_point until = Clock::now() + 20ms;
  EXPECT_FALSE(ServePostedCallbacks(until));
  EXPECT_GE(Clock::now(), until);
  ServePostedCallbacksUntil(Clock::now() + 1ms);
  EXPECT_EQ(ran.size(), 3);
}

}  // namespace
}  // namespace Engine
