/*
 * Runs one provider on a periodic timer and raises what each poll yields as a data event or an
 * error event. Create checks the arguments and gives the collector its timer, Start and Stop drive
 * that timer under the mutex, and each tick ends in Poll. Poll takes no lock and looks only at the
 * atomic flag, so a slow provider does not hold up the other calls.
 */
#include "debugmenu/telemetry/event_collector.h"

#include <stdexcept>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/engine/console.h"

namespace Vell::Mobile::QE::Performance::Collector {
namespace {

void CheckArguments(Base::TimeSpan interval, CollectorTypes types, const IEventProvider* provider) {
  if (!provider) {
    throw std::invalid_argument(
        "Event provider is null. This event provider will not be registered");
  }
  if (types == CollectorTypes::None) {
    throw std::invalid_argument(Base::Format(
        "Collector type is {0}. Cannot register event provider for type {1}", types, types));
  }
  if (interval <= Base::TimeSpan::zero()) {
    throw std::invalid_argument(Base::Format(
        "Interval provided is too short: {0}. Please provide a positive collection interval",
        Base::TimeSpanText(interval)));
  }
}

}  // namespace

std::shared_ptr<EventCollector> EventCollector::Create(
    Base::TimeSpan collectionInterval, CollectorTypes types,
    std::shared_ptr<IEventProvider> eventDataProvider) {
  CheckArguments(collectionInterval, types, eventDataProvider.get());
  std::shared_ptr<EventCollector> collector(
      new EventCollector(types, std::move(eventDataProvider)));
  // The collector owns the timer, so its callback holds the collector weakly; a strong pointer
  // would be a cycle that keeps both alive.
  collector->_timer.emplace(collectionInterval, [weak = std::weak_ptr(collector)] {
    if (const auto alive = weak.lock()) Engine::ReportingErrors([&] { alive->Poll(); });
  });

  // The owners are counted apart from the polls, or overlapping polls would keep an abandoned
  // collector running.
  return {collector.get(),
          [collector](EventCollector*) mutable { std::exchange(collector, nullptr)->Dispose(); }};
}

EventCollector::EventCollector(CollectorTypes types,
                               std::shared_ptr<IEventProvider> eventDataProvider)
    : _types(types), _eventDataProvider(std::move(eventDataProvider)) {}

void EventCollector::Start() {
  const std::lock_guard lock(_mutex);
  if (!_timer) throw Base::InvalidOperationError("The collector has been disposed.");
  _isEnabled = true;
  _timer->Start();
}

void EventCollector::Stop() {
  const std::lock_guard lock(_mutex);
  _isEnabled = false;
  if (_timer) _timer->Stop();
}

void EventCollector::Toggle() {
  const std::lock_guard lock(_mutex);
  // Start and Stop lock the mutex again, which is why it is recursive. Holding it here makes the
  // test and the change one step.
  _isEnabled ? Stop() : Start();
}

void EventCollector::Dispose() {
  const std::lock_guard lock(_mutex);
  Stop();
  // The empty timer is what marks a disposed collector: Start throws on it, while Stop and a
  // second Dispose accept it.
  _timer.reset();
}

void EventCollector::Poll() {
  // Drops a tick that arrives after Stop. A poll already past this line still raises its event.
  if (!_isEnabled) return;
  try {
    const CollectionEventArgs args{_eventDataProvider->GetCollectionEvent()};
    if (!args.CollectionEvent) throw Base::NullReferenceError("The provider returned no event.");
    _onEventData.Raise(*this, args);
  } catch (...) {
    _onEventDataError.Raise(*this, {std::current_exception()});
  }
}

}  // namespace Vell::Mobile::QE::Performance::Collector
