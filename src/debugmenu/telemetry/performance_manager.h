#pragma once

#include <memory>
#include <string>

#include "debugmenu/telemetry/collection_event.h"
#include "debugmenu/telemetry/logger.h"
#include "debugmenu/telemetry/reporting.h"

namespace Vell::Mobile::QE::Performance {

// Polls the game's providers, each on its own timer, and hands every sample to the logger and then
// to the reporters that accept its kind. Failures go to the logger and are not raised.
//
// Safe from any thread. A provider, a reporter or the logger may stop or destroy the manager.
// Neither waits for a poll that is under way, which keeps alive what it still needs.
class PerformanceManager {
 public:
  using CollectorTypes = Collector::CollectorTypes;

  // With no logger it uses a ConsoleLogger.
  explicit PerformanceManager(std::shared_ptr<Logging::ILogger> logger = nullptr);
  PerformanceManager(const PerformanceManager&) = delete;
  PerformanceManager& operator=(const PerformanceManager&) = delete;
  ~PerformanceManager() { Stop(); }

  // Adds a collector, unless there is one under exactly these kinds, and with `isEnabled` toggles
  // them.
  void Register(std::shared_ptr<Collector::IEventProvider> eventProvider, CollectorTypes types,
                Base::TimeSpan collectionInterval, bool isEnabled = true);

  // Adds a reporter for every kind, or for the given ones.
  void RegisterReporter(Reporting::IEventReporterFactory& factory,
                        Base::TimeSpan reportingInterval);
  void RegisterReporter(Reporting::IEventReporterFactory& factory, CollectorTypes types,
                        Base::TimeSpan reportingInterval);

  // Flips these kinds in the mask, and each collector whose kinds all lie within them. None clears
  // the mask, and a mask that ends up clear stops every collector.
  void Toggle(CollectorTypes types);

  CollectorTypes GetEnabledCollectors() const;

  // Ends and forgets every collector and reporter. The manager can be used again.
  void Stop();

  std::string ToString() const;

 private:
  struct State;

  std::shared_ptr<State> _state;
};

}  // namespace Vell::Mobile::QE::Performance
