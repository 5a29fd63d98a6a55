/*
 * Ends subscriptions by detaching their slots, if those still exist.
 */
#include "platform/base/event.h"

namespace Base {

void Subscription::Unsubscribe() {
  if (const auto slot = std::exchange(_slot, {}).lock()) slot->Detach();
}

ScopedSubscription& ScopedSubscription::operator=(ScopedSubscription&& other) noexcept {
  // The old subscription moves into `previous`, whose destructor ends it on return.
  const ScopedSubscription previous(std::exchange(_subscription, std::move(other._subscription)));
  return *this;
}

void ScopedSubscription::Dispose() {
  // A raise under way walks a snapshot that still has the slot, so detaching alone would not stop
  // the call.
  if (const auto slot = _subscription._slot.lock()) slot->OwnerIsGone = true;
  _subscription.Unsubscribe();
}

}  // namespace Base
