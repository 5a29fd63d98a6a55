#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Base {

// Names one subscription to an event. It may outlive the event.
class Subscription {
 public:
  Subscription() = default;

  // Unsubscribes. A raise that is under way still calls the handler, so a handler that points into
  // an object that can die wants a ScopedSubscription. Does nothing the second time.
  void Unsubscribe();

 private:
  template <class...>
  friend class Event;
  friend class ScopedSubscription;

  struct Slot {
    virtual ~Slot() = default;
    virtual void Detach() = 0;
    bool OwnerIsGone = false;
  };

  explicit Subscription(std::weak_ptr<Slot> slot) : _slot(std::move(slot)) {}

  std::weak_ptr<Slot> _slot;
};

// A subscription that ends with its owner. Once it has ended its handler is never called again,
// not even by a raise that is under way.
class [[nodiscard]] ScopedSubscription {
 public:
  ScopedSubscription() = default;
  ScopedSubscription(Subscription subscription) : _subscription(std::move(subscription)) {}
  ScopedSubscription(ScopedSubscription&&) noexcept = default;
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept;
  ~ScopedSubscription() { Dispose(); }

  void Dispose();

 private:
  Subscription _subscription;
};

// Calls its handlers synchronously, in the order of subscription, over a snapshot: a handler may
// subscribe, unsubscribe, raise again or destroy the event. An error that a handler throws ends the
// raise and reaches the raiser. Raising allocates nothing. Not thread-safe.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  Subscription Subscribe(Handler handler) {
    if (!_list) _list = std::make_shared<List>();
    auto slot = std::make_shared<TypedSlot>(_list, std::move(handler));
    _list->Edit().push_back(slot);
    return Subscription(slot);
  }

  void Raise(Args... args) const {
    if (!_list) return;
    const std::shared_ptr<const Slots> snapshot = _list->Current;
    for (const auto& slot : *snapshot) {
      if (!slot->OwnerIsGone) slot->Call(args...);
    }
  }

  bool HasSubscribers() const { return _list && !_list->Current->empty(); }

  // Unsubscribes every handler.
  void Clear() { _list.reset(); }

 private:
  struct TypedSlot;
  using Slots = std::vector<std::shared_ptr<TypedSlot>>;

  struct List {
    // The slots, copied first when a raise is walking them.
    Slots& Edit() {
      if (Current.use_count() > 1) Current = std::make_shared<Slots>(*Current);
      return *Current;
    }

    std::shared_ptr<Slots> Current = std::make_shared<Slots>();
  };

  struct TypedSlot final : Subscription::Slot {
    TypedSlot(std::weak_ptr<List> owner, Handler call)
        : Owner(std::move(owner)), Call(std::move(call)) {}

    void Detach() override {
      if (const auto list = std::exchange(Owner, {}).lock()) {
        std::erase_if(list->Edit(), [this](const auto& slot) { return slot.get() == this; });
      }
    }

    std::weak_ptr<List> Owner;
    Handler Call;
  };

  std::shared_ptr<List> _list;
};

}  // namespace Base
