#pragma once

#include <memory>
#include <utility>

#include "debugmenu/telemetry/event_collector.h"
#include "debugmenu/telemetry/logger.h"

namespace Vell::Mobile::QE::Performance::Collector {

class IEventCollectorFactory {
 public:
  virtual ~IEventCollectorFactory() = default;

  // Fails as EventCollector::Create does.
  virtual std::shared_ptr<EventCollector> CreateCollector(
      Base::TimeSpan collectionInterval, CollectorTypes types,
      std::shared_ptr<IEventProvider> eventDataProvider) = 0;
};

// Makes collectors whose events and errors go to the logger first, if there is one.
class EventCollectorFactory final : public IEventCollectorFactory {
 public:
  explicit EventCollectorFactory(std::shared_ptr<Logging::ILogger> logger)
      : _logger(std::move(logger)) {}

  std::shared_ptr<EventCollector> CreateCollector(
      Base::TimeSpan collectionInterval, CollectorTypes types,
      std::shared_ptr<IEventProvider> eventDataProvider) override;

 private:
  std::shared_ptr<Logging::ILogger> _logger;
};

}  // namespace Vell::Mobile::QE::Performance::Collector
