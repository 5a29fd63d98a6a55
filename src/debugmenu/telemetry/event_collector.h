#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "debugmenu/telemetry/collection_event.h"
#include "platform/base/concurrent_event.h"
#include "platform/base/periodic_timer.h"

namespace Vell::Mobile::QE::Performance::Collector {

// Polls one provider on a timer, and raises its events on the timer's pool threads.
//
// Safe from any thread, its own handlers included. Nothing waits for a poll that is under way: that
// poll keeps the collector, the provider and the handlers alive, and still delivers its event.
class EventCollector {
 public:
  using DataEvent = Base::ConcurrentEvent<EventCollector&, const CollectionEventArgs&>;
  using ErrorEvent = Base::ConcurrentEvent<EventCollector&, const CollectionEventErrorArgs&>;

  // A stopped collector, which is disposed when the last copy of the pointer goes. Raises
  // std::invalid_argument for no provider, for no kinds and for an interval that is not positive.
  static std::shared_ptr<EventCollector> Create(Base::TimeSpan collectionInterval,
                                                CollectorTypes types,
                                                std::shared_ptr<IEventProvider> eventDataProvider);

  CollectorTypes Types() const { return _types; }
  bool IsEnabled() const { return _isEnabled; }

  // The first poll comes one interval later. Raises an InvalidOperationError once it is disposed.
  void Start();
  void Stop();
  void Toggle();
  void Dispose();

  DataEvent& OnEventData() { return _onEventData; }

  // Raised when the provider or a handler of OnEventData fails. The polling goes on.
  ErrorEvent& OnEventDataError() { return _onEventDataError; }

 private:
  EventCollector(CollectorTypes types, std::shared_ptr<IEventProvider> eventDataProvider);

  void Poll();

  const CollectorTypes _types;
  const std::shared_ptr<IEventProvider> _eventDataProvider;
  std::recursive_mutex _mutex;
  std::optional<Base::PeriodicTimer> _timer;
  std::atomic<bool> _isEnabled = false;
  DataEvent _onEventData;
  ErrorEvent _onEventDataError;
};

}  // namespace Vell::Mobile::QE::Performance::Collector
