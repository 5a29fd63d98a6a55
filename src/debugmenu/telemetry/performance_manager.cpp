/*
 * Connects collectors, reporters and the logger through one shared State. A sample travels from a
 * collector's poll to the logger, then to Forward, which offers it to each reporter by its kinds.
 * The public methods delegate to State, whose mutex guards the collectors, the reporters and the
 * mask of enabled kinds. Failures while registering or stopping are caught and logged.
 */
#include "debugmenu/telemetry/performance_manager.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "debugmenu/telemetry/event_collector_factory.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Vell::Mobile::QE::Performance {
namespace {

using Collector::CollectorTypes;

// Built from the enum's own entries, so a flag that is added to them is included without a change
// here. With the present ones it is 1 | 2 | 4 | 8 | 16 = 31.
constexpr CollectorTypes AllTypes = [] {
  auto all = CollectorTypes::None;
  for (const auto& entry : Base::EnumEntries<CollectorTypes>()) all |= CollectorTypes(entry.Bits);
  return all;
}();

void DispatchCollectionEvent(const std::shared_ptr<const Collector::ICollectionEvent>& event,
                             Reporting::IEventReporter& reporter) {
  // One shared flag is enough. A reporter for Cpu and Memory (5) gets a Memory sample, as 4 & 5 =
  // 4, but not a Battery one, as 2 & 5 = 0.
  if ((event->Type() & reporter.Types()) != CollectorTypes::None) reporter.AddEvent(event);
}

}  // namespace

// The game's code is never called under the mutex, so it may take locks of its own and call back
// in. A caller holds its own reference, because that code may also destroy the manager.
struct PerformanceManager::State : std::enable_shared_from_this<State> {
  // False when its kinds are taken.
  bool AddCollector(const std::shared_ptr<Collector::IEventProvider>& provider,
                    CollectorTypes types, Base::TimeSpan interval, bool isEnabled) {
    const std::lock_guard lock(Mutex);
    // The key is the exact combination, so Cpu (1) and Cpu with Memory (5) can both be registered.
    if (Collectors.contains(types)) return false;
    auto collector =
        Collector::EventCollectorFactory(Logger).CreateCollector(interval, types, provider);
    // The factory has subscribed the logger already, so this handler comes second. It holds the
    // state weakly because the state owns the collector, and a strong pointer would keep both
    // alive for good.
    collector->OnEventData().Subscribe([weak = weak_from_this()](auto&, const auto& args) {
      if (const auto state = weak.lock()) state->Forward(args);
    });
    // Must come before Toggle, which reaches only the collectors in the map.
    Collectors.emplace(types, std::move(collector));
    if (isEnabled) Toggle(types);
    return true;
  }

  void AddReporter(Reporting::IEventReporterFactory& factory, CollectorTypes types,
                   Base::TimeSpan interval, std::string_view failureMessage) {
    try {
      // Runs before the lock is taken, since the factory is the game's code.
      auto reporter = factory.CreateInstance(types, interval);
      if (!reporter) throw Base::NullReferenceError("The factory returned no reporter.");
      const std::lock_guard lock(Mutex);
      Reporters.push_back(std::move(reporter));
    } catch (...) {
      LogFailure(failureMessage);
    }
  }

  void Toggle(CollectorTypes types) {
    const std::lock_guard lock(Mutex);
    // Exclusive or flips just the given bits: with Cpu and Memory enabled (5), toggling Memory (4)
    // leaves Cpu (1).
    EnabledCollectors = types == CollectorTypes::None
                            ? CollectorTypes::None
                            : CollectorTypes(Base::Raw(EnabledCollectors) ^ Base::Raw(types));
    for (const auto& [key, collector] : Collectors) {
      // Tests the new mask, not the argument. With only Cpu enabled, toggling Cpu gives 1 ^ 1 = 0,
      // and every collector is stopped rather than flipped.
      if (EnabledCollectors == CollectorTypes::None) {
        collector->Stop();
      } else if (Base::HasFlag(types, key)) {
        // Flips the collector's own state. Toggling Cpu and Memory (5) reaches the collectors
        // under 1, 4 and 5, but not one under 3, whose Battery bit lies outside.
        collector->Toggle();
      }
    }
  }

  void Stop() {
    std::unique_lock lock(Mutex);
    // Locks the mutex a second time, as AddCollector's call does, so the mutex has to be
    // recursive.
    Toggle(CollectorTypes::None);
    // Taking both containers out under the lock means that a second or concurrent Stop finds them
    // empty, and each reporter is stopped once.
    auto collectors = std::exchange(Collectors, {});
    const auto reporters = std::exchange(Reporters, {});
    lock.unlock();
    // Done after unlocking, because releasing a collector can destroy its provider, whose
    // destructor is the game's code. The collectors go before the reporters are stopped.
    collectors.clear();

    for (const auto& reporter : reporters) {
      // Caught for each reporter, so that one failure does not keep the rest from being stopped.
      try {
        reporter->Stop();
      } catch (...) {
        LogFailure("An error occurred when stopping a reporter.");
      }
    }
  }

  void Forward(const Collector::CollectionEventArgs& args) {
    std::unique_lock lock(Mutex);
    // Works on a copy, so reporters run without the lock, and one that calls Stop does not disturb
    // this loop. The copy also keeps them alive until the loop ends.
    const auto reporters = Reporters;
    lock.unlock();
    for (const auto& reporter : reporters) DispatchCollectionEvent(args.CollectionEvent, *reporter);
  }

  // Logs the message, and then the exception that is being handled.
  void LogFailure(std::string_view message) const {
    Logger->LogError(message);
    Logger->LogError(std::current_exception());
  }

  std::shared_ptr<Logging::ILogger> Logger;
  std::recursive_mutex Mutex;
  std::map<CollectorTypes, std::shared_ptr<Collector::EventCollector>> Collectors;
  std::vector<std::shared_ptr<Reporting::IEventReporter>> Reporters;
  CollectorTypes EnabledCollectors = CollectorTypes::None;
};

PerformanceManager::PerformanceManager(std::shared_ptr<Logging::ILogger> logger)
    : _state(std::make_shared<State>()) {
  // The logger is set here and never null afterwards, so its users do not check it.
  _state->Logger = logger ? std::move(logger) : std::make_shared<Logging::ConsoleLogger>();
}

void PerformanceManager::Register(std::shared_ptr<Collector::IEventProvider> eventProvider,
                                  CollectorTypes types, Base::TimeSpan collectionInterval,
                                  bool isEnabled) {
  const auto state = _state;
  try {
    // A null provider, no kinds or an interval that is not positive throws inside this call, and
    // ends up in the log below.
    if (state->AddCollector(eventProvider, types, collectionInterval, isEnabled)) return;
    state->Logger->LogError(Base::Format(
        "Collector type: {0} is already registered. A new type will not be registered", types));
  } catch (...) {
    state->LogFailure(Base::Format("An error occurred when creating a collector for {0}", types));
  }
}

void PerformanceManager::RegisterReporter(Reporting::IEventReporterFactory& factory,
                                          Base::TimeSpan reportingInterval) {
  const auto state = _state;
  // AddReporter catches what the factory throws, so no handler is needed here.
  state->AddReporter(factory, AllTypes, reportingInterval,
                     "An error occurred when registering a reporter.");
}

void PerformanceManager::RegisterReporter(Reporting::IEventReporterFactory& factory,
                                          CollectorTypes types, Base::TimeSpan reportingInterval) {
  const auto state = _state;
  state->AddReporter(factory, types, reportingInterval,
                     Base::Format("An error occurred when registering a reporter for {0}", types));
}

void PerformanceManager::Toggle(CollectorTypes types) { _state->Toggle(types); }

CollectorTypes PerformanceManager::GetEnabledCollectors() const {
  const std::lock_guard lock(_state->Mutex);
  return _state->EnabledCollectors;
}

void PerformanceManager::Stop() {
  // The destructor comes through here too; after an earlier Stop it finds nothing left to end.
  const auto state = _state;
  state->Stop();
}

std::string PerformanceManager::ToString() const {
  return Base::Format("Enabled Collectors: {0}", GetEnabledCollectors());
}

}  // namespace Vell::Mobile::QE::Performance
