/*
 * Delivers broadcasts from a table that maps an event's address to its subscribers. Each change to
 * the table is queued first, and applied at once if no broadcast is running, or else when the
 * depth counter is back at 0. So no list changes while Dispatch walks it.
 */
#include "content/assets/events/event_manager.h"

#include "platform/base/scope_exit.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void EventManager::Unsubscribe(EventListener listener) {
  // Needs no key and no callback, because Extract searches every event by listener.
  Update({UpdateActionType::Unsubscribe, nullptr, {std::move(listener)}});
}

void EventManager::Dispatch(const void* key, const void* payload) {
  // A callback may initialise the asset system anew, which drops its event manager.
  const auto keepAlive = weak_from_this().lock();
  ++_dispatchDepth;
  // Runs on an early return and on an exception too, so the depth cannot stay raised and hold back
  // queued changes. A nested broadcast goes from 2 to 1 and applies nothing.
  const Base::ScopeExit leave([this] {
    if (--_dispatchDepth == 0) ApplyUpdateActions();
  });

  const auto found = _routingTable.find(key);
  if (found == _routingTable.end()) return;
  for (const auto& [listener, callback] : found->second) {
    // Held during the call, so a shared listener cannot end while its own callback runs.
    const auto owner = listener._lifetime ? listener._lifetime->lock() : nullptr;
    if (listener._object && !listener.HasEnded()) callback(payload);
  }
}

void EventManager::Update(UpdateAction action) {
  _updateActions.push_back(std::move(action));
  if (_dispatchDepth == 0) ApplyUpdateActions();
}

void EventManager::ApplyUpdateActions() {
  // Destroyed last, because what their callbacks captured may unsubscribe as it ends.
  std::list<Subscriber> removed;
  // Applied in call order, so subscribing and then unsubscribing the same listener leaves nothing
  // behind.
  for (UpdateAction& action : std::exchange(_updateActions, {})) {
    if (action.Type == UpdateActionType::Subscribe) {
      _routingTable[action.MessageKey].push_back(std::move(action.Target));
    } else {
      removed.splice(removed.end(), Extract(action.Target.Listener._object));
    }
  }
}

std::list<EventManager::Subscriber> EventManager::Extract(const void* listener) {
  std::list<Subscriber> extracted;
  for (auto& [key, subscribers] : _routingTable) {
    for (auto next = subscribers.begin(); next != subscribers.end();) {
      // Steps on first, because the splice moves the current node into the other list.
      const auto current = next++;
      if (current->Listener._object == listener || current->Listener.HasEnded()) {
        extracted.splice(extracted.end(), subscribers, current);
      }
    }
  }
  return extracted;
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
