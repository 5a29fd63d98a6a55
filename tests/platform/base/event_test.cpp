/*
 * Changes subscriptions, or destroys the event, from inside a handler while a raise is under way.
 */
#include "platform/base/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Base {
namespace {

TEST(Event, RaisesInOrderOverASnapshot) {
  Event<char> event;
  std::string heard;
  Subscription first, second;
  // The first raise still calls the second handler but not the new third one, giving "1a2a"; the
  // next finds the third alone, giving "3b".
  first = event.Subscribe([&](char c) {
    heard += {'1', c};
    first.Unsubscribe();
    second.Unsubscribe();
    event.Subscribe([&](char later) { heard += {'3', later}; });
  });
  second = event.Subscribe([&](char c) { heard += {'2', c}; });

  event.Raise('a');
  event.Raise('b');
  EXPECT_EQ(heard, "1a2a3b");
}

TEST(Event, AnEndedScopeIsNotCalledEvenByARaiseUnderWay) {
  Event<> event;
  std::optional<ScopedSubscription> scope;
  // Unlike a plain subscription, an ended scope takes effect within the same raise.
  event.Subscribe([&] { scope.reset(); });
  scope = event.Subscribe([] { ADD_FAILURE(); });
  event.Raise();
}

TEST(Event, AHandlerMayDestroyTheEvent) {
  auto event = std::make_unique<Event<>>();
  int calls = 0;
  // The scope ends after its event is gone.
  const ScopedSubscription outlivesIt = event->Subscribe([&] { event.reset(); });
  event->Subscribe([&] { ++calls; });
  event->Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Base
