/*
 * Checks the state machine by the order in which its states are called. Every state is a Recorder
 * that appends its steps to one shared log, so the log shows the order across levels as well as
 * within one. A test registers transitions or events on the fixture's small tree, enters the root,
 * usually empties the log with TakeLog, and then compares what the next calls add.
 */
#include "boot/statemachine/abstract_state.h"

#include <gmock/gmock.h>

#include "platform/base/errors.h"

namespace Orrin {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

using Log = std::vector<std::string>;

// Logs each step followed by the state's name, as in "enter A". NotifySelfComplete is made public
// here so that a test can complete a state from outside.
class Recorder final : public AbstractState {
 public:
  Recorder(std::string name, Log& log) : _name(std::move(name)), _log(log) {}

  std::string Name() const override { return _name; }
  using AbstractState::NotifySelfComplete;

  void Record(const std::string& step) {
    _log.push_back(step + " " + _name);
    // Raised last, because a subscriber may destroy this state: no member is touched afterwards.
    Recorded.Raise();
  }

  Base::Event<> Recorded;

 private:
  void OnEnter() override { Record("enter"); }
  void OnExit() override { Record("exit"); }
  void OnUpdate(float) override { Record("update"); }

  std::string _name;
  Log& _log;
};

// A root with the children A and B, and A with A1 and A2. Entering it reaches A1.
class StateTest : public testing::Test {
 protected:
  StateTest() {
    // The members are built before this body runs, so the children already exist. Entering the
    // root triggers the reserved event, which enters A, and A enters A1 in the same way.
    root.RegisterTransitionFromSelfToChild(AbstractState::ReservedEventIds::OnEnter, *a);
    a->RegisterTransitionFromSelfToChild(AbstractState::ReservedEventIds::OnEnter, *a1);
  }

  std::shared_ptr<Recorder> Make(std::string name) { return std::make_shared<Recorder>(name, log); }
  Log TakeLog() { return std::exchange(log, {}); }

  // Declared before the states, which keep a reference to it, so that it is built before them and
  // destroyed after them.
  Log log;
  Recorder root{"root", log};
  std::shared_ptr<Recorder> a = root.AddChild(Make("A"));
  std::shared_ptr<Recorder> b = root.AddChild(Make("B"));
  std::shared_ptr<Recorder> a1 = a->AddChild(Make("A1"));
  std::shared_ptr<Recorder> a2 = a->AddChild(Make("A2"));
};

TEST_F(StateTest, EntersDownwardsAndUpdatesAndExitsUpwards) {
  root.Enter();
  EXPECT_EQ(root.ActiveLeafName(), "A1");
  root.Update(0);
  root.Exit();
  EXPECT_THAT(log, ElementsAre("enter root", "enter A", "enter A1", "update A1", "update A",
                               "update root", "exit A1", "exit A", "exit root"));
  EXPECT_FALSE(root.IsActive() || a->IsActive() || a1->IsActive());
  // With no active child a state is its own leaf, even once it has been left.
  EXPECT_EQ(root.ActiveLeafName(), "root");
}

TEST_F(StateTest, TheDeepestLevelWithATransitionTakesIt) {
  a->RegisterTransitionFromChildToChild(1, *a1, *a2);
  root.RegisterTransitionFromAnyChildToChild(1, *b);
  root.Enter();
  TakeLog();

  EXPECT_TRUE(root.TriggerTransition(1));
  EXPECT_THAT(TakeLog(), ElementsAre("exit A1", "enter A2"));
  // A's transition is registered from A1 alone. With A2 active, level A has none for this id, so
  // the root's takes it, and A2 and A are both left for B.
  EXPECT_TRUE(root.TriggerTransition(1));
  EXPECT_THAT(TakeLog(), ElementsAre("exit A2", "exit A", "enter B"));
  EXPECT_FALSE(root.CanCurrentlyHandleTransition(1)) << "an any-child transition never re-enters";
  EXPECT_FALSE(root.TriggerTransition(1));
}

TEST_F(StateTest, AChildToChildTransitionWinsAndMayReEnter) {
  a->RegisterTransitionFromAnyChildToChild(1, *a2);
  a->RegisterTransitionFromChildToChild(1, *a1, *a1);
  root.Enter();
  TakeLog();

  EXPECT_TRUE(a->CanCurrentlyHandleTransition(1));
  EXPECT_FALSE(a->CanCurrentlyHandleTransitionNonReentrant(1));
  EXPECT_TRUE(root.CanCurrentlyHandleTransitionNonReentrant(1)) << "only its own level is excluded";
  // The transition to A2 was registered first, yet the one from A1 to itself is taken, since it
  // names its source. A1 is therefore left and entered again.
  EXPECT_TRUE(root.TriggerTransition(1));
  EXPECT_THAT(log, ElementsAre("exit A1", "enter A1"));
}

TEST_F(StateTest, CompletionMovesToTheLatestSuccessorBeforeListenersHear) {
  a->RegisterTransitionFromChildOnCompleteToChild(*a1, *a1);
  a->RegisterTransitionFromChildOnCompleteToChild(*a1, *a2);
  a1->OnCompletedEvent().Subscribe([&] { log.push_back("heard"); });
  root.Enter();
  TakeLog();

  a1->NotifySelfComplete();
  // A2 has no successor, so its completion changes nothing and raises nothing. Had the first
  // registration for A1 still held, the log would show "enter A1" instead of "enter A2".
  a2->NotifySelfComplete();
  EXPECT_THAT(log, ElementsAre("exit A1", "enter A2", "heard"));
  EXPECT_TRUE(a2->IsActive());
}

struct Score : EventArgs {
  int Points = 7;
};

TEST_F(StateTest, EventsReachEveryActiveLevelWithTheirOwnType) {
  root.RegisterEvent(5, [&](const EventArgs*) { log.push_back("root"); });
  // B is not active after Enter, so its handler does not make the root able to handle event 6.
  b->RegisterEvent(6, [](const EventArgs*) {});
  a1->RegisterEvent<Score>(5, [&](const Score* score) {
    log.push_back(score ? std::to_string(score->Points) : "none");
  });
  root.Enter();
  TakeLog();

  const Score score;
  root.TriggerEvent(5, &score);
  // Leaves out the root's own handler. The null argument reaches the typed handler as null, which
  // logs "none".
  root.TriggerEventOnChildren(5, nullptr);
  EXPECT_THAT(log, ElementsAre("7", "root", "none"));
  EXPECT_TRUE(root.CanHandleEvent(5));
  EXPECT_FALSE(root.CanHandleEvent(6));
  // Without an argument the event carries a plain EventArgs, not null, so the handler that expects
  // a Score cannot take it.
  EXPECT_THAT([&] { root.TriggerEvent(5); },
              ThrowsMessage<Base::ApplicationError>(StrEq(
                  "Could not invoke event \"5\" with argument of type EventArgs. Expected Score")));
}

TEST_F(StateTest, AnyCallbackMayDestroyTheMachine) {
  const Log whole = {"enter top", "enter X", "update X", "update top", "event X",
                     "event top", "exit X",  "enter Y",  "exit Y",     "enter X",
                     "done Y",    "exit X",  "exit top"};
  // Each round builds a new machine and destroys it inside the callback that logs step number
  // `steps`, from 1 to 13. The log must then end at that step, which shows that the machine calls
  // nothing further.
  for (std::size_t steps = 1; steps <= whole.size(); ++steps) {
    std::shared_ptr<Recorder> top = Make("top");
    // Plain pointers, so that `top` holds the only owner of the tree and resetting it really
    // destroys the states. Both pointers dangle after that, hence the checks of `top` below.
    Recorder* x = top->AddChild(Make("X")).get();
    Recorder* y = top->AddChild(Make("Y")).get();
    top->RegisterTransitionFromSelfToChild(AbstractState::ReservedEventIds::OnEnter, *x);
    top->RegisterTransitionFromAnyChildToChild(1, *y);
    top->RegisterTransitionFromChildOnCompleteToChild(*y, *x);
    y->OnCompletedEvent().Subscribe([y] { y->Record("done"); });
    for (Recorder* state : {top.get(), x, y}) {
      state->RegisterEvent(2, [state](const EventArgs*) { state->Record("event"); });
      state->Recorded.Subscribe([&] {
        if (log.size() == steps) top.reset();
      });
    }

    top->Enter();
    if (top) top->Update(0);
    if (top) top->TriggerEvent(2);
    if (top) top->TriggerTransition(1);
    if (top) y->NotifySelfComplete();
    if (top) top->Exit();
    EXPECT_EQ(TakeLog(), Log(whole.begin(), whole.begin() + steps));
  }
}

TEST_F(StateTest, MisuseRaisesItsError) {
  const auto fails = [](const char* message) {
    return ThrowsMessage<Base::ApplicationError>(StrEq(message));
  };
  EXPECT_THAT([&] { root.AddChild(Make("A")); },
              fails("State with name \"A\" already exists in list of children."));
  EXPECT_THROW(root.RegisterTransitionFromSelfToChild(-1, *b), std::invalid_argument);

  root.RegisterTransitionFromChildOnCompleteToChild(*a, *b);
  // The root was not entered yet, so it has no active child to leave when A completes.
  EXPECT_THAT([&] { a->NotifySelfComplete(); },
              fails("PopState called on state with no active children to pop."));

  // A2 is a child of A, not of the root. Registration accepts it, and the error comes only when
  // the transition is taken.
  root.RegisterTransitionFromAnyChildToChild(1, *a2);
  root.Enter();
  EXPECT_THAT([&] { root.TriggerTransition(1); },
              fails("Tried to change to state \"A2\", but it is not in the list of children."));
  // The failed change leaves the root active with no active child.
  EXPECT_EQ(root.ActiveLeafName(), "root");
}

}  // namespace
}  // namespace Orrin
