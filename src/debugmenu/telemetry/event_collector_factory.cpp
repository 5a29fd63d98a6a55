/*
 * Creates a collector and subscribes the logger to both of its events before the caller receives
 * it.
 */
#include "debugmenu/telemetry/event_collector_factory.h"

#include <functional>

namespace Vell::Mobile::QE::Performance::Collector {

std::shared_ptr<EventCollector> EventCollectorFactory::CreateCollector(
    Base::TimeSpan collectionInterval, CollectorTypes types,
    std::shared_ptr<IEventProvider> eventDataProvider) {
  auto collector = EventCollector::Create(collectionInterval, types, std::move(eventDataProvider));
  if (_logger) {
    using Logging::ILogger;
    // The collector is still stopped here, so the logger misses no event. The bound shared pointer
    // keeps the logger alive as long as the subscription.
    collector->OnEventData().Subscribe(std::bind_front(&ILogger::HandleEventData, _logger));
    collector->OnEventDataError().Subscribe(
        std::bind_front(&ILogger::HandleEventErrorData, _logger));
  }
  return collector;
}

}  // namespace Vell::Mobile::QE::Performance::Collector
