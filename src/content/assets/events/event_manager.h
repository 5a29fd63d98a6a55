#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/strings/small_string.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// Names an event with no payload, or with one. It is a key by identity, and its name only labels
// it.
template <class... Payload>
struct AssetSystemEvent {
  static_assert(sizeof...(Payload) <= 1, "An event has at most one payload.");

  explicit AssetSystemEvent(::Vell::Text::SmallString64 name) : Name(name) {}
  AssetSystemEvent(const AssetSystemEvent&) = delete;
  AssetSystemEvent& operator=(const AssetSystemEvent&) = delete;

  const ::Vell::Text::SmallString64 Name;
};

// Whom a callback belongs to. Given as a shared pointer, it is not kept alive and is never called
// after its end. Given as a plain pointer, it must last until it is unsubscribed and any broadcast
// that was under way then is over.
class EventListener {
 public:
  EventListener(const void* object) : _object(object) {}

  template <class T>
  EventListener(const std::shared_ptr<T>& object) : _object(object.get()), _lifetime(object) {}

 private:
  friend class EventManager;

  bool HasEnded() const { return _lifetime && _lifetime->expired(); }

  const void* _object;
  std::optional<std::weak_ptr<const void>> _lifetime;
};

// Calls the subscribers of an event in the order of subscription. Subscribing and unsubscribing
// during a broadcast take effect when the outermost one has ended. Main thread only.
class EventManager : public std::enable_shared_from_this<EventManager> {
 public:
  // A callback whose listener is null is never called.
  template <class... Payload>
  void Subscribe(const AssetSystemEvent<Payload...>& key, EventListener listener,
                 std::type_identity_t<std::function<void(const Payload&...)>> callback) {
    auto call = [callback = std::move(callback)]([[maybe_unused]] const void* payload) {
      callback(*static_cast<const Payload*>(payload)...);
    };
    Update({UpdateActionType::Subscribe, &key, {std::move(listener), std::move(call)}});
  }

  // Removes the listener's callbacks from every event.
  void Unsubscribe(EventListener listener);

  // An error that a callback throws ends the broadcast, and reaches the caller.
  void Broadcast(const AssetSystemEvent<>& key) { Dispatch(&key, nullptr); }

  template <class Payload>
  void Broadcast(const AssetSystemEvent<Payload>& key,
                 const std::type_identity_t<Payload>& payload) {
    Dispatch(&key, &payload);
  }

 private:
  struct Subscriber {
    EventListener Listener;
    std::function<void(const void* payload)> Callback;
  };

  enum class UpdateActionType { Subscribe, Unsubscribe };

  struct UpdateAction {
    UpdateActionType Type;
    const void* MessageKey;
    Subscriber Target;
  };

  void Dispatch(const void* key, const void* payload);
  void Update(UpdateAction action);
  void ApplyUpdateActions();

  // Takes out that listener's subscribers, and those whose listener has ended.
  std::list<Subscriber> Extract(const void* listener);

  std::unordered_map<const void*, std::list<Subscriber>> _routingTable;
  std::vector<UpdateAction> _updateActions;
  int _dispatchDepth = 0;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
