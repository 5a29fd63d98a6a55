/*
 * Sorts observers into one list per interface and forwards each notification along the list of its
 * interface. Initialize adds the built-in observers before the custom ones, so the download events
 * go out before custom observers are told. The built-in ones are also kept in a list of their own,
 * for failures that only they hear of. Each observer is called inside its own error guard, so one
 * that throws does not keep the rest from being called.
 */
#include "content/assets/events/central_observer.h"

#include <utility>

#include "content/assets/asset_management_context.h"
#include "content/assets/events/progress_observers.h"
#include "platform/engine/console.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

// The cast yields null for an observer without the interface, and the result tells the caller
// whether it was added. An observer with two of the interfaces goes into two lists. Duplicates are
// not checked for, so an observer added twice is called twice.
template <class Interface>
bool AddIfImplemented(std::vector<std::shared_ptr<Interface>>& observers,
                      const std::shared_ptr<IAssetSystemObserver>& observer) {
  const auto implementation = std::dynamic_pointer_cast<Interface>(observer);
  if (implementation) observers.push_back(implementation);
  return implementation != nullptr;
}

// By index, because an observer may add another. None is ever removed.
template <class Interface, class Notification>
void NotifyAll(const std::vector<std::shared_ptr<Interface>>& observers,
               Notification Interface::*notify, const auto&... args) {
  // The count is taken once, so an observer added during the loop first hears the next
  // notification. If the first of 2 observers adds a third, indices 0 and 1 are called and index 2
  // is not.
  for (std::size_t i = 0, count = observers.size(); i < count; ++i) {
    Engine::ReportingErrors([&] { (*observers[i].*notify)(args...); });
  }
}

}  // namespace

void AssetSystemCentralObserver::Initialize(const AssetManagementContext& context) {
  using Event = Events::AssetEvents;
  // With a batcher, the background events follow its batch as a whole; without one, they follow
  // single downloads at priority Low. Just one of the two observers is created, so these events
  // are not broadcast from two sources.
  if (context.BackgroundDownloadBatcher) {
    _builtInObservers.push_back(std::make_shared<BackgroundDownloadProgressObserver>(
        Event::OnBackgroundDownloadProgressUpdated, Event::OnBackgroundDownloadStatusChanged));
  } else {
    _builtInObservers.push_back(std::make_shared<AssetDownloadProgressObserver>(
        Vantory::ResourcePriority::Low, Event::OnBackgroundDownloadProgressUpdated,
        Event::OnBackgroundDownloadStatusChanged));
  }
  _builtInObservers.push_back(std::make_shared<AssetDownloadProgressObserver>(
      Vantory::ResourcePriority::VeryHigh, Event::OnBlockingLoadProgressUpdated,
      Event::OnBlockingLoadStatusChanged));
  // Going through AddObserver as well puts the built-in observers into the list of each interface
  // that they implement.
  for (const auto& observer : _builtInObservers) AddObserver(observer);
  AddObservers(context.CustomAssetSystemObservers);
}

void AssetSystemCentralObserver::AddObserver(
    const std::shared_ptr<IAssetSystemObserver>& observer) {
  AddIfImplemented(_activeAssetRequestObservers, observer);
  AddIfImplemented(_backgroundDownloadStatusObservers, observer);
  // Only once there is someone to tell, because a subscriber makes every operation cost more.
  if (AddIfImplemented(_vantoryEventObservers, observer) && _vantoryEventObservers.size() == 1) {
    // The size is 1 only when the first such observer has just been added, so there is one
    // subscription; a second observer makes it 2 and is served by the same one. The captured
    // pointer keeps this object alive for as long as the subscription holds it.
    Vantory::Diagnostics::Events().Subscribe([self = shared_from_this()](const auto& event) {
      self->OnVantoryDiagnosticEventReceived(event);
    });
  }
}

void AssetSystemCentralObserver::NotifyBuiltInObserversOfFailure(const ObservedRequest& request) {
  // Uses the separate list, because _activeAssetRequestObservers holds the custom observers too.
  NotifyAll(_builtInObservers, &IActiveAssetRequestObserver::NotifyAssetRequestFailed, request);
}

void AssetSystemCentralObserver::NotifyAssetRequestCreated(const ObservedRequest& request) {
  NotifyAll(_activeAssetRequestObservers, &IActiveAssetRequestObserver::NotifyAssetRequestCreated,
            request);
}

void AssetSystemCentralObserver::NotifyAssetRequestCompleted(const ObservedRequest& request) {
  NotifyAll(_activeAssetRequestObservers, &IActiveAssetRequestObserver::NotifyAssetRequestCompleted,
            request);
}

void AssetSystemCentralObserver::NotifyAssetRequestFailed(const ObservedRequest& request) {
  NotifyAll(_activeAssetRequestObservers, &IActiveAssetRequestObserver::NotifyAssetRequestFailed,
            request);
}

void AssetSystemCentralObserver::NotifyAssetRequestProgress(const ObservedRequest& request) {
  NotifyAll(_activeAssetRequestObservers, &IActiveAssetRequestObserver::NotifyAssetRequestProgress,
            request);
}

void AssetSystemCentralObserver::NotifyDownloadQueueStateChanged(Vantory::ResourcePriority priority,
                                                                 bool isActive) {
  // The priority is passed on unfiltered, and each observer picks out the one it follows.
  NotifyAll(_backgroundDownloadStatusObservers,
            &IBackgroundDownloadStatusObserver::NotifyDownloadQueueStateChanged, priority,
            isActive);
}

void AssetSystemCentralObserver::NotifyDownloadBatchProcessingStateChanged(bool isActive,
                                                                           std::int64_t bytes) {
  NotifyAll(_backgroundDownloadStatusObservers,
            &IBackgroundDownloadStatusObserver::NotifyDownloadBatchProcessingStateChanged, isActive,
            bytes);
}

// Runs only through the subscription made in AddObserver, so not before there is an observer for
// these events.
void AssetSystemCentralObserver::OnVantoryDiagnosticEventReceived(
    const Vantory::DiagnosticEvent& event) {
  NotifyAll(_vantoryEventObservers, &IVantoryEventObserver::NotifyEvent, event);
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
