#include "content/webqueue/vell_web_request_queue.h"

#include <gmock/gmock.h>

#include <chrono>
#include <map>
#include <thread>

#include "content/delivery/depot_requests.h"
#include "content/resources/metric_hooks.h"
#include "platform/base/files.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/main_thread.h"
#include "support/console_capture.h"
#include "support/test_app.h"
#include "support/test_server.h"

namespace Vantory {
namespace {

using testing::ElementsAre;
using Queue = VellWebRequestQueue;
using enum ResourcePriority;

struct CountingListener : IWebRequestCompletedListener {
  void OnWebRequestFinished(const WebRequestPtr& request) override { Count += request->IsDone(); }
  int Count = 0;
};

class WebRequestQueue : public testing::Test {
 protected:
  // Logs its name when it starts, and "no " and its name when it is given up. A name that was
  // added before keeps its location.
  QueueOperationPtr Add(const std::string& name, ResourcePriority priority) {
    Base::ReplaceFile(root / name, name);
    LocationPtr& location = locations[name];
    if (!location) {
      location =
          std::make_shared<ResourceLocation>(name, name, "", Reflection::TypeOf<std::string>());
    }
    location->SetPriority(priority);
    const auto operation = Queue::QueueRequest(
        std::make_shared<Engine::WebRequest>(server.Url() + '/' + name), location);
    const auto record = [this, name](const WebRequestPtr& running) {
      log.push_back(running ? name : "no " + name);
    };
    operation->IsDone() ? record(operation->Result())
                        : void(operation->OnComplete().Subscribe(record));
    return operation;
  }

  void Drain() {
    app.StepUntil([] { return !Queue::HasActiveRequests(); });
  }

  Testing::TestApp app;
  Testing::TempDir root;
  Testing::TestServer server{root.Path()};
  std::map<std::string, LocationPtr> locations;
  std::vector<std::string> log;
};

TEST_F(WebRequestQueue, OnlyTheFirstInitCountsAndNothingIsSentBeforeIt) {
  Add("early", VeryHigh);
  Queue::Init(0);
  Queue::Init(8);
  EXPECT_EQ(Queue::MaxRequests(), 1);
  EXPECT_THROW(DepotRequests::SetMaxConcurrentRequests(0), std::invalid_argument);

  Add("late", Low);
  Drain();
  EXPECT_THAT(log, ElementsAre("no early", "late"));
  EXPECT_THAT(server.Requests(), ElementsAre("/late"));

  Queue::Release();
  Queue::Init(8);
  EXPECT_EQ(Queue::MaxRequests(), 8);
}

TEST_F(WebRequestQueue, ServesByPriorityAndThenByAge) {
  Queue::Init(1);
  const auto listener = std::make_shared<CountingListener>();
  Queue::AddRequestCompletedListener(listener);
  Add("first", Low);
  Add("low", Low);
  Add("raised", Low);
  Add("high1", High);
  Add("medium", Medium);
  Add("high2", High);
  Add("urgent", VeryHigh);
  locations["raised"]->SetPriority(High);
  locations["first"]->SetPriority(High);
  EXPECT_EQ(Queue::ActiveRequestCount(), 1);
  EXPECT_EQ(Queue::RemainingRequestCount(), 7);
  EXPECT_TRUE(Queue::HasActiveRequestOfPriority(Low));

  Drain();
  EXPECT_THAT(log, ElementsAre("first", "urgent", "high1", "high2", "raised", "medium", "low"));
  EXPECT_EQ(listener->Count, 7);
}

// Between frames the main thread serves the completions as they come, and each one starts the
// next request at once, by the same rules.
TEST_F(WebRequestQueue, ServesBetweenFramesOnTheMainThreadByTheSameRules) {
  struct Watcher : IWebRequestCompletedListener {
    void OnWebRequestFinished(const WebRequestPtr&) override {
      OnMainThread = OnMainThread && std::this_thread::get_id() == MainThread;
      MostRunning = std::max(MostRunning, Queue::ActiveRequestCount());
    }
    std::thread::id MainThread = std::this_thread::get_id();
    bool OnMainThread = true;
    int MostRunning = 0;
  };
  Queue::Init(1);
  const auto watcher = std::make_shared<Watcher>();
  Queue::AddRequestCompletedListener(watcher);
  Add("first", Low);
  Add("low", Low);
  Add("medium", Medium);
  Add("high", High);
  const std::uint64_t frames = Engine::Time::FrameCount();

  for (int round = 0; round < 1000 && Queue::HasActiveRequests(); ++round) {
    Engine::ServePostedCallbacks(std::chrono::steady_clock::now() + std::chrono::seconds(60));
  }
  EXPECT_THAT(log, ElementsAre("first", "high", "medium", "low"));
  EXPECT_EQ(Engine::Time::FrameCount(), frames);
  EXPECT_TRUE(watcher->OnMainThread);
  EXPECT_EQ(watcher->MostRunning, 0);
}

TEST_F(WebRequestQueue, APausedPriorityWaitsWhileTheOthersAreServed) {
  Queue::Init(2);
  Queue::PauseRequests(Low);
  for (const char* name : {"a", "b", "c", "escapes"}) Add(name, Low);
  Add("medium", Medium);
  locations["escapes"]->SetPriority(Medium);
  Drain();
  Queue::ResumeRequests();
  EXPECT_THAT(log, ElementsAre("medium", "escapes"));
  EXPECT_EQ(Queue::PriorityStatus().PausedCount(), 3);

  Queue::ResumeRequests(Low);
  EXPECT_THAT(log, ElementsAre("medium", "escapes", "a", "b"));
  Queue::PauseRequests();
  Drain();
  EXPECT_EQ(log.size(), 4u);
  Queue::ResumeRequests();
  EXPECT_EQ(log.back(), "c");
}

TEST_F(WebRequestQueue, ReleaseGivesUpWhatWaitsAndLetsTheRestFinishUnheard) {
  Queue::Init(1);
  const auto listener = std::make_shared<CountingListener>();
  const auto late = std::make_shared<CountingListener>();
  Queue::AddRequestCompletedListener(listener);
  const auto running = Add("running", Low);
  Add("low", Low);
  Add("dropped", Medium);
  Add("high", High)->OnComplete().Subscribe([&, this](const WebRequestPtr&) {
    EXPECT_FALSE(Diagnostics::ExceptionHandler());
    Add("again", High);
    Queue::AddRequestCompletedListener(late);
    throw std::runtime_error("from a callback");
  });
  Queue::FailPendingRequests(Medium);

  EXPECT_THROW(Queue::Release(), std::runtime_error);
  EXPECT_TRUE(Diagnostics::ExceptionHandler());
  Drain();
  EXPECT_THAT(log, ElementsAre("running", "no dropped", "no high", "no again", "no low"));
  EXPECT_EQ(running->Result()->Text(), "running");
  EXPECT_EQ(listener->Count + late->Count, 0) << "The listeners go after what waited.";
}

TEST_F(WebRequestQueue, ARequestNoLongerMovesWithItsLocationOnceItHasEnded) {
  const std::vector<std::pair<std::string, std::function<void()>>> ends = {
      {"sent", [] {}},
      {"released", [] { Queue::Release(); }},
      {"failed", [] { Queue::FailPendingRequests(Low); }},
      {"cleared", [] { Queue::Clear(); }},
  };
  for (const auto& [name, end] : ends) {
    const Testing::ConsoleCapture console;
    Queue::Release();
    Queue::Init(1);
    Add("before " + name, Medium);
    Add(name, Low);
    end();
    Drain();
    EXPECT_FALSE(locations[name]->OnPriorityChanged().HasSubscribers()) << name;

    // The location's next request moves, and nothing else is looked for.
    Queue::Init(1);
    Queue::SetMaxRequests(1);
    Add("blocker " + name, Medium);
    Add(name, Low);
    locations[name]->SetPriority(High);
    EXPECT_TRUE(Queue::PriorityStatus().HasQueuedRequests(High)) << name;
    Drain();
    EXPECT_EQ(log.back(), name);
    EXPECT_THAT(console.Messages(), testing::IsEmpty()) << name;
    EXPECT_FALSE(locations[name]->OnPriorityChanged().HasSubscribers()) << name;
  }
}

TEST_F(WebRequestQueue, ClearForgetsRunningRequestsAndRestoresTheDefaults) {
  Queue::Init(1);
  const auto running = Add("running", Low);
  Add("waiting", Low)->OnComplete().Subscribe([](const WebRequestPtr&) {
    throw std::runtime_error("from a callback");
  });
  Queue::SetMaxRequests(3);
  Queue::PauseRequests(Low);
  EXPECT_THROW(Queue::Clear(), std::runtime_error);
  EXPECT_EQ(Queue::ActiveRequestCount(), 0);
  EXPECT_EQ(Queue::MaxRequests(), 16);
  EXPECT_FALSE(Queue::PriorityStatus().IsAnyPaused());

  Add("next", Low);
  app.StepUntil([&] { return running->Result()->IsDone(); });
  EXPECT_THAT(log, ElementsAre("running", "no waiting", "next"));
}

TEST_F(WebRequestQueue, APermissionSendsOnceAndNotAfterRelease) {
  Queue::Init(1);
  std::vector<std::function<void()>> permissions;
  WebRequestPermissionRequester::SetCheckIfNotWifiAndGetPermissionToDownloadAction(
      [&](std::function<void()> permit) { permissions.push_back(std::move(permit)); });
  Add("permitted", Low);
  Add("stale", Low);
  ASSERT_EQ(permissions.size(), 2u);
  EXPECT_EQ(Queue::RemainingRequestCount(), 0);

  permissions[0]();
  permissions[0]();
  Drain();
  Queue::Release();
  Queue::Init(1);
  permissions[1]();
  permissions[1]();
  EXPECT_THAT(log, ElementsAre("permitted", "no stale"));
  EXPECT_THAT(server.Requests(), ElementsAre("/permitted"));
}

TEST_F(WebRequestQueue, ARequestHandedToThePermissionNoLongerMovesWithItsLocation) {
  const Testing::ConsoleCapture console;
  Queue::Init(1);
  Add("running", Low);
  Add("waiting", Low);
  std::vector<std::function<void()>> permissions;
  WebRequestPermissionRequester::SetCheckIfNotWifiAndGetPermissionToDownloadAction(
      [&](std::function<void()> permit) { permissions.push_back(std::move(permit)); });
  Drain();
  ASSERT_EQ(permissions.size(), 1u);

  EXPECT_FALSE(locations["waiting"]->OnPriorityChanged().HasSubscribers());
  locations["waiting"]->SetPriority(High);
  EXPECT_THAT(console.Messages(), testing::IsEmpty());
  permissions[0]();
  Drain();
  EXPECT_THAT(log, ElementsAre("running", "waiting"));
}

TEST_F(WebRequestQueue, AMetricSpansTheWait) {
  Queue::Init(1);
  Add("running", Low);
  std::vector<std::string> metrics;
  MetricHooks::StartCallbackHook().Subscribe([&](auto name, auto) { metrics.emplace_back(name); });
  MetricHooks::EndCallbackHook().Subscribe([&](auto name, auto) { metrics.emplace_back(name); });
  const std::string name = "WebRequestQueueOperation:LocalLoad:waiting";

  Add("waiting", Low);
  EXPECT_THAT(metrics, ElementsAre(name));
  Drain();
  EXPECT_THAT(metrics, ElementsAre(name, name));
}

}  // namespace
}  // namespace Vantory
