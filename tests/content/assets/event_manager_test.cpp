/*
 * Pins down what callbacks may do to the event manager during a broadcast: subscribe, unsubscribe,
 * broadcast again, end a listener or throw. Each callback appends to `heard`, so that string shows
 * which ones ran and in what order.
 */
#include "content/assets/events/event_manager.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

class EventManagerTest : public testing::Test {
 protected:
  auto Writing(char letter) {
    return [this, letter] { heard += letter; };
  }

  const AssetSystemEvent<> ping{"Ping"};
  // Has the same name as `ping` on purpose: broadcasting one must not reach the callbacks of the
  // other.
  const AssetSystemEvent<int> number{"Ping"};
  EventManager events;
  std::string heard;
};

TEST_F(EventManagerTest, ChangesWaitForTheOutermostBroadcast) {
  const int first = 0;
  events.Subscribe(ping, &first, [&] {
    events.Unsubscribe(&first);
    events.Subscribe(ping, this, Writing('c'));
    events.Broadcast(number, 7);
  });
  events.Subscribe(ping, &first, Writing('b'));
  events.Subscribe(number, &first, [&](int value) { heard += std::to_string(value); });

  events.Broadcast(ping);
  // The nested broadcast still reaches the listener just unsubscribed, as does 'b', while 'c' has
  // to wait. Afterwards 8 finds nobody and only 'c' is called.
  EXPECT_EQ(heard, "7b");
  events.Broadcast(number, 8);
  events.Broadcast(ping);
  EXPECT_EQ(heard, "7bc");
}

TEST_F(EventManagerTest, SkipsCallbacksWhoseListenerIsNoneOrHasEnded) {
  auto shared = std::make_shared<int>();
  events.Subscribe(ping, nullptr, Writing('a'));
  events.Subscribe(ping, shared, Writing('b'));
  events.Subscribe(ping, this, [&] { shared.reset(); });
  events.Subscribe(ping, shared, Writing('c'));
  events.Broadcast(ping);
  EXPECT_EQ(heard, "b");
}

TEST_F(EventManagerTest, ACallbackThatThrowsLeavesItUsable) {
  events.Subscribe(ping, this, [&] {
    // This removal is still pending at the throw. Were it lost, the next broadcast would throw
    // again.
    events.Unsubscribe(this);
    throw std::runtime_error("callback");
  });
  EXPECT_THROW(events.Broadcast(ping), std::runtime_error);
  events.Subscribe(ping, this, Writing('a'));
  events.Broadcast(ping);
  EXPECT_EQ(heard, "a");
}

}  // namespace
}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
