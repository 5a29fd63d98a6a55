#include "telemetry/telemetry.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "debugmenu/telemetry/performance_manager.h"
#include "logging/api/vell_log.h"
#include "logging/core/log_category.h"
#include "platform/base/format.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/scene.h"

// The timer's threads only count and post. All logging happens on the main thread, so a poll that
// outlasts the shutdown writes nothing.
namespace Sample {
namespace {

using namespace std::chrono_literals;
using namespace Vell::Mobile::QE::Performance;
using Collector::CollectorTypes;
using Marlo::LogCategory;
using Vell::Logging::Api::VellLog;

constexpr char NodeName[] = "Telemetry";
constexpr Base::TimeSpan CollectionInterval = 100ms;
constexpr Base::TimeSpan ReportingInterval = 30s;

bool hasReported = false;
// Whether a collector or reporter could not be made, as when no thread can be started for its
// timer: then no report may ever come.
bool hasFailed = false;

// What happened since the poll before.
struct FrameRateEvent final : Collector::ICollectionEvent {
  Base::DateTimeOffset CollectionTime() const override { return Time; }
  CollectorTypes Type() const override { return CollectorTypes::Fps; }

  Base::DateTimeOffset Time = Base::DateTimeOffset::Now();
  int Frames = 0;
  double Seconds = 0;
};

class FrameRateProvider final : public Collector::IEventProvider {
 public:
  void CountFrame() { ++_frames; }

  std::shared_ptr<const Collector::ICollectionEvent> GetCollectionEvent() override {
    auto event = std::make_shared<FrameRateEvent>();
    const double now = Engine::Time::RealtimeSinceStartup();
    event->Frames = _frames.exchange(0);
    event->Seconds = now - _lastPoll.exchange(now);
    return event;
  }

 private:
  std::atomic<int> _frames = 0;
  std::atomic<double> _lastPoll = Engine::Time::RealtimeSinceStartup();
};

// Reports the first event, and after that the average over each interval.
class FrameRateReporter final : public Reporting::IEventReporter {
 public:
  explicit FrameRateReporter(Base::TimeSpan interval) : _interval(interval) {}

  CollectorTypes Types() const override { return CollectorTypes::Fps; }

  void AddEvent(std::shared_ptr<const Collector::ICollectionEvent> event) override {
    const auto& sample = dynamic_cast<const FrameRateEvent&>(*event);
    const std::lock_guard lock(_mutex);
    _frames += sample.Frames;
    _seconds += sample.Seconds;
    if (_isStopped || _seconds <= _secondsToWait) return;
    Engine::PostToMainThread([rate = std::lround(_frames / _seconds)] {
      VellLog::UnconditionalInfo(LogCategory::Performance,
                                 Base::Format("Frame rate: {0} frames a second", rate));
      hasReported = true;
    });
    _frames = 0;
    _seconds = 0;
    _secondsToWait = _interval.count();
  }

  void Stop() override {
    const std::lock_guard lock(_mutex);
    _isStopped = true;
  }

 private:
  const std::chrono::duration<double> _interval;
  std::mutex _mutex;
  int _frames = 0;
  double _seconds = 0;
  double _secondsToWait = 0;
  bool _isStopped = false;
};

class FrameRateReporterFactory final : public Reporting::IEventReporterFactory {
 public:
  std::shared_ptr<Reporting::IEventReporter> CreateInstance(CollectorTypes,
                                                            Base::TimeSpan interval) override {
    return std::make_shared<FrameRateReporter>(interval);
  }
};

// Sends failures to the game's log, and says nothing of the single samples.
class FailureLogger final : public Logging::ConsoleLogger {
 public:
  void Log(std::string_view text) override {
    Engine::PostToMainThread(
        [text = std::string(text)] { VellLog::UnconditionalError(LogCategory::Telemetry, text); });
  }

  void HandleEventData(Collector::EventCollector&, const Collector::CollectionEventArgs&) override {
  }

  // Only a failed registration hands over an error itself.
  void LogError(const std::exception_ptr& exception) override {
    Engine::PostToMainThread([] { hasFailed = true; });
    ConsoleLogger::LogError(exception);
  }
};

class Telemetry final : public Engine::Component {
  void OnCreate() override {
    FrameRateReporterFactory reporters;
    _manager.RegisterReporter(reporters, CollectorTypes::Fps, ReportingInterval);
    _manager.Register(_provider, CollectorTypes::Fps, CollectionInterval);
  }
  void OnUpdate() override { _provider->CountFrame(); }
  void OnDestroy() override { _manager.Stop(); }

  std::shared_ptr<FrameRateProvider> _provider = std::make_shared<FrameRateProvider>();
  PerformanceManager _manager{std::make_shared<FailureLogger>()};
};

}  // namespace

void StartTelemetry() {
  if (Engine::Scene::FindNode(NodeName)) return;
  const auto node = Engine::SceneNode::Create(NodeName);
  node->KeepAcrossScenes();
  node->AddComponent<Telemetry>();
}

bool HasReportedFrameRate() { return hasReported || hasFailed; }

}  // namespace Sample
