/*
 * Runs a performance manager on real timers against fake providers and reporters and a logger that
 * records. Each registered provider is polled at its interval away from the test's thread, and its
 * event goes to the logger and to the reporters that accept its kind. The tests steer polls
 * through callbacks and atomic flags instead of fixed delays. Since polls can outlive the manager,
 * the fixture waits for the last of them to release the logger before its members go.
 */
#include "debugmenu/telemetry/performance_manager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/culture.h"

namespace Vell::Mobile::QE::Performance {
namespace {

using namespace std::chrono_literals;
using namespace Collector;
using enum CollectorTypes;

// The two minutes are no expected duration, only the point at which a stuck test fails.
void WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 2min;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("Waited in vain.");
    std::this_thread::yield();
  }
}

struct Reading : ICollectionEvent {
  explicit Reading(CollectorTypes kind) : Kind(kind) {}
  CollectorTypes Type() const override { return Kind; }
  Base::DateTimeOffset CollectionTime() const override {
    using namespace std::chrono;
    // The time is given in UTC with its offset: 12:17:26 less 210 minutes is 08:47:26, which the
    // logger prints with -03:30.
    return {sys_days(2026y / 12 / 18) + 12h + 17min + 26s, -210min};
  }

  CollectorTypes Kind;
};

struct Provider : IEventProvider {
  explicit Provider(CollectorTypes kind) : Kind(kind) {}
  std::shared_ptr<const ICollectionEvent> GetCollectionEvent() override {
    // Counted before the callback runs, so a poll that hangs or throws counts as well. Overlapping
    // polls each get their own number.
    const int poll = ++Polls;
    return !OnPoll || OnPoll(poll) ? std::make_shared<Reading>(Kind) : nullptr;
  }

  CollectorTypes Kind;
  // Called on the polling thread without a lock, so it must be set before the provider is
  // registered.
  std::function<bool(int poll)> OnPoll;  // Returns whether there is an event.
  std::atomic<int> Polls = 0;
};

// Its own factory.
struct Reporter : Reporting::IEventReporter,
                  Reporting::IEventReporterFactory,
                  std::enable_shared_from_this<Reporter> {
  // Hands out itself, so a test can inspect the very object that the manager feeds. This needs a
  // shared_ptr as owner, or shared_from_this throws.
  std::shared_ptr<IEventReporter> CreateInstance(CollectorTypes types, Base::TimeSpan) override {
    Accepted = types;
    return shared_from_this();
  }
  CollectorTypes Types() const override { return Accepted; }
  void AddEvent(std::shared_ptr<const ICollectionEvent> event) override {
    // Runs before the event is recorded, so an event whose callback throws does not show up in
    // Seen.
    if (OnEvent) OnEvent();
    Seen |= Base::Raw(event->Type());
  }
  void Stop() override {
    if (OnStop) OnStop();
    ++Stops;
  }

  CollectorTypes Accepted = None;
  std::function<void()> OnEvent;
  std::function<void()> OnStop;
  std::atomic<int> Seen = 0;
  std::atomic<int> Stops = 0;
};

class RecordingLogger : public Logging::ConsoleLogger {
 public:
  void Log(std::string_view text) override {
    const std::lock_guard lock(_mutex);
    _lines.emplace_back(text);
  }
  void HandleEventData(EventCollector& sender, const CollectionEventArgs& args) override {
    // Called before the lock is taken, because the base handler may log, and Log locks the same
    // mutex, which one thread cannot lock twice.
    ConsoleLogger::HandleEventData(sender, args);
    const std::lock_guard lock(_mutex);
    _senders[sender.Types()] = &sender;
  }

  bool Has(std::string_view line) {
    const std::lock_guard lock(_mutex);
    return std::ranges::count(_lines, line) > 0;
  }

  // Waits for that collector's first event.
  EventCollector& Sender(CollectorTypes types) {
    EventCollector* sender = nullptr;
    WaitUntil([&] {
      const std::lock_guard lock(_mutex);
      // Looking up a missing kind inserts a null pointer, which keeps the wait going until
      // HandleEventData fills it in.
      return (sender = _senders[types]) != nullptr;
    });
    return *sender;
  }

 private:
  // Guards both containers, which polls fill from their threads while the test reads.
  std::mutex _mutex;
  std::vector<std::string> _lines;
  std::map<CollectorTypes, EventCollector*> _senders;
};

class Telemetry : public testing::Test {
 protected:
  Telemetry() {
    // Fixes the format of the dates that the logger prints.
    Base::Culture::SetCurrent(Base::Culture::Invariant());
    manager->RegisterReporter(*reporter, 1s);
  }
  // Destroying the manager does not wait for running polls, and their callbacks use this fixture.
  // Both steps may be repeated, so a test that has already taken them does no harm.
  ~Telemetry() override {
    manager.reset();
    WaitForPolls();
  }

  // Every poll keeps the logger alive, as the manager does.
  void WaitForPolls() {
    logger.reset();
    WaitUntil([&] { return isLoggerGone.load(); });
  }

  std::shared_ptr<Provider> provider = std::make_shared<Provider>(Cpu);
  std::shared_ptr<Reporter> reporter = std::make_shared<Reporter>();
  std::atomic<bool> isLoggerGone = false;
  // Whichever thread drops the last reference runs this deleter. The flag is declared before the
  // logger and so outlives it.
  std::shared_ptr<RecordingLogger> logger{new RecordingLogger, [this](RecordingLogger* last) {
                                            delete last;
                                            isLoggerGone = true;
                                          }};
  std::unique_ptr<PerformanceManager> manager = std::make_unique<PerformanceManager>(logger);
  std::atomic<bool> mayGoOn = false;
  std::atomic<bool> isDone = false;
  std::atomic<int> arrivals = 0;
};

TEST_F(Telemetry, HandsEventsToTheLoggerAndTheReportersOfTheirKind) {
  const auto memoryOnly = std::make_shared<Reporter>();
  manager->RegisterReporter(*memoryOnly, Memory, 1s);
  manager->Register(provider, Cpu, 1ms);
  manager->Register(std::make_shared<Provider>(Memory), Memory, 1ms);
  EXPECT_EQ(manager->ToString(), "Enabled Collectors: Cpu, Memory");
  WaitUntil([&] { return reporter->Seen == Base::Raw(Cpu | Memory) && memoryOnly->Seen != 0; });
  EXPECT_TRUE(logger->Has(
      "Received event: Vell.Mobile.QE.Performance.Reading at 12/18/2026 08:47:26 -03:30"));
  manager.reset();
  // After this no event can arrive any more, so the exact check of what memoryOnly has seen is
  // final.
  WaitForPolls();
  EXPECT_EQ(Base::Raw(reporter->Accepted), 31);
  EXPECT_EQ(memoryOnly->Seen, Base::Raw(Memory));
}

TEST_F(Telemetry, TogglesTheCollectorsThatLieWithinTheKinds) {
  const auto idle = std::make_shared<Provider>(Battery);
  manager->Register(idle, Battery, 1ms, false);
  // Enabled, but with an interval that never ends within the test. It stays unpolled to the end,
  // so registering does not poll at once.
  manager->Register(idle, Temperature, Base::TimeSpan::max());
  manager->Register(provider, Cpu, 1ms);
  manager->Register(provider, Memory | Fps, 1ms);
  // The collectors are known only as senders of events, so both must have delivered one before the
  // toggling starts.
  const EventCollector& single = logger->Sender(Cpu);
  const EventCollector& combined = logger->Sender(Memory | Fps);
  // Toggling flips the given kinds in the mask, but a collector flips only if all its kinds are
  // given. Fps with Temperature therefore leaves the combined collector running, though Fps leaves
  // the mask. Toggling None switches everything off, and so does a mask that becomes empty, as in
  // the last step.
  const struct {
    CollectorTypes Toggled, Mask;
    bool Single, Combined;
  } steps[] = {
      {Fps | Temperature, Cpu | Memory, true, true},
      {Cpu | Memory | Fps, Fps, false, false},
      {Cpu, Cpu | Fps, true, false},
      {None, None, false, false},
      {Memory | Fps, Memory | Fps, false, true},
      {Memory, Fps, false, true},
      {Fps, None, false, false},
  };
  for (const auto& step : steps) {
    manager->Toggle(step.Toggled);
    EXPECT_EQ(std::tuple(manager->GetEnabledCollectors(), single.IsEnabled(), combined.IsEnabled()),
              std::tuple(step.Mask, step.Single, step.Combined))
        << "step " << &step - steps;
  }
  EXPECT_EQ(idle->Polls, 0);
}

TEST_F(Telemetry, LogsFailedPollsAndGoesOn) {
  provider->OnPoll = [](int poll) {
    if (poll == 1) throw std::runtime_error("no sensor");
    return poll != 2;
  };
  reporter->OnEvent = [&] {
    if (++arrivals == 1) throw std::runtime_error("no network");
  };
  manager->Register(provider, Cpu, 1ms);
  // The first poll throws, the second returns nothing, and the first event that gets through fails
  // in the reporter. Each failure is logged with its cause.
  for (std::string cause : {"no sensor", "The provider returned no event.", "no network"}) {
    WaitUntil([&] { return logger->Has("Error collecting event: " + cause); });
  }
  // Seen is set only after OnEvent returns, so this proves that polling went on after all three
  // failures.
  WaitUntil([&] { return reporter->Seen != 0; });
}

TEST_F(Telemetry, CanBeDestroyedDuringOverlappingPollsWhichThenReachNoReporter) {
  provider->OnPoll = [&](int) {
    WaitUntil([&] { return mayGoOn.load(); });
    return true;
  };
  manager->Register(provider, Cpu, 1ms);
  WaitUntil([&] { return provider->Polls >= 2; });
  // Must return while at least two polls are still blocked. The gate opens only afterwards, so
  // their events find the manager gone.
  manager.reset();
  mayGoOn = true;
  WaitForPolls();
  EXPECT_EQ(reporter->Seen, 0);
  EXPECT_EQ(reporter->Stops, 1);
}

TEST_F(Telemetry, ProvidersThatHangDoNotHoldUpTheOthers) {
  const auto hang = [&](int) {
    WaitUntil([&] { return mayGoOn.load(); });
    return true;
  };
  std::vector<std::shared_ptr<Provider>> hanging;
  for (const CollectorTypes kind : {Cpu, Battery, Fps, Temperature}) {
    hanging.push_back(std::make_shared<Provider>(kind));
    hanging.back()->OnPoll = hang;
    manager->Register(hanging.back(), kind, 1ms);
  }
  // Each has as many polls hanging as a collector may overlap.
  WaitUntil([&] { return std::ranges::all_of(hanging, [](auto& p) { return p->Polls == 4; }); });
  // Registered only when sixteen polls are stuck, so it would starve if polls shared a few
  // threads.
  const auto other = std::make_shared<Provider>(Memory);
  manager->Register(other, Memory, 1ms);
  WaitUntil([&] { return other->Polls >= 50; });
  EXPECT_EQ(reporter->Seen, Base::Raw(Memory));
  // Lets the stuck polls end, or the fixture would wait for the logger in vain.
  mayGoOn = true;
}

TEST_F(Telemetry, CanBeDestroyedByAReporter) {
  reporter->OnEvent = [&] {
    // The exchange lets just one of several overlapping polls destroy the manager.
    if (mayGoOn.exchange(false)) {
      manager.reset();
      isDone = true;
    }
  };
  manager->Register(provider, Cpu, 1ms);
  // Set after Register has returned, so that the manager is not destroyed in the middle of that
  // call.
  mayGoOn = true;
  WaitUntil([&] { return isDone.load(); });
  WaitForPolls();
  EXPECT_EQ(reporter->Stops, 1);
}

TEST_F(Telemetry, StopsAReporterThatIsItselfStoppingTheManager) {
  reporter->OnEvent = [&] {
    if (++arrivals > 1) return;
    // Holds the poll until the test's own Stop has reached the reporter. The Stop made here must
    // then return while the outer one is unfinished, because OnStop waits for isDone. A lock held
    // across the reporter's Stop would block both for good.
    WaitUntil([&] { return mayGoOn.load(); });
    manager->Stop();
    isDone = true;
  };
  reporter->OnStop = [&] {
    mayGoOn = true;
    WaitUntil([&] { return isDone.load(); });
  };
  manager->Register(provider, Cpu, 1ms);
  WaitUntil([&] { return arrivals > 0; });
  manager->Stop();
  EXPECT_EQ(reporter->Stops, 1);
}

TEST(TelemetryConsole, PrintsWhyARegistrationWasRefused) {
  struct BrokenFactory : Reporter {
    std::shared_ptr<IEventReporter> CreateInstance(CollectorTypes, Base::TimeSpan) override {
      throw std::runtime_error("no server");
    }
  } broken;
  const auto provider = std::make_shared<Provider>(Cpu);
  PerformanceManager manager;
  testing::internal::CaptureStdout();
  // An hour is long enough that no poll prints into the captured text.
  manager.Register(provider, Cpu, 1h);
  manager.Register(provider, Cpu, 1h);
  manager.Register(nullptr, Fps, 1h);
  manager.Register(provider, None, 1h);
  manager.Register(provider, Fps, 0s);
  // Minus 26 hours and 1.5 seconds is one day, two hours and 1.5 seconds below zero, printed as
  // -1.02:00:01.5000000.
  manager.Register(provider, Fps, -26h - 1500ms);
  manager.RegisterReporter(broken, 1s);
  manager.RegisterReporter(broken, Cpu | Fps, 1s);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            R"(Collector type: Cpu is already registered. A new type will not be registered
An error occurred when creating a collector for Fps
Event provider is null. This event provider will not be registered
An error occurred when creating a collector for None
Collector type is None. Cannot register event provider for type None
An error occurred when creating a collector for Fps
Interval provided is too short: 00:00:00. Please provide a positive collection interval
An error occurred when creating a collector for Fps
Interval provided is too short: -1.02:00:01.5000000. Please provide a positive collection interval
An error occurred when registering a reporter.
no server
An error occurred when registering a reporter for Cpu, Fps
no server
)");
  // The refused second registration leaves the first one in force.
  EXPECT_EQ(manager.GetEnabledCollectors(), Cpu);
}

}  // namespace
}  // namespace Vell::Mobile::QE::Performance
