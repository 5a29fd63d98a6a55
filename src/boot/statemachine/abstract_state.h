#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ordered_map.h"
#include "platform/base/strings.h"

namespace Orrin {

// The base of whatever travels with an event.
struct EventArgs {
  virtual ~EventArgs() = default;

  static const EventArgs& Empty();
};

// One state of a hierarchical state machine. It has named children, of which at most one is active,
// and moves between them on an event id or when the active one completes. The machine is its root:
// build the tree, then call Enter once, Update every frame and Exit at the end.
//
// Nothing is caught here: an error from a callback reaches the caller and leaves the machine as far
// as it got. A callback may destroy the machine, which then calls nothing more. Single-threaded.
class AbstractState {
 public:
  struct ReservedEventIds {
    // The transition that every state triggers on itself right after its OnEnter.
    static constexpr int OnEnter = -1;
  };

  using ChildMap = Base::OrderedMap<std::string, std::shared_ptr<AbstractState>, Base::StringHash>;

  AbstractState(const AbstractState&) = delete;
  AbstractState& operator=(const AbstractState&) = delete;
  virtual ~AbstractState() = default;

  // Unique among its siblings.
  virtual std::string Name() const = 0;

  bool IsActive() const { return _isActive; }
  const ChildMap& Children() const { return _children; }

  // The name of the deepest active state, which is this one when no child is active.
  std::string ActiveLeafName() const;

  // Raised when the state completes, after its parent has moved on.
  Base::Event<>& OnCompletedEvent() { return _onCompletedEvent; }

  // Returns the child. Raises an ApplicationError when its name is taken.
  template <class State>
  std::shared_ptr<State> AddChild(std::shared_ptr<State> newState) {
    Adopt(newState);
    return newState;
  }

  // A transition names its states, which need to be children only when it is taken. Registering one
  // twice raises std::invalid_argument, except on completion, where the later one holds.
  void RegisterTransitionFromSelfToChild(int eventId, const AbstractState& state);
  void RegisterTransitionFromAnyChildToChild(int eventId, const AbstractState& newState);
  void RegisterTransitionFromChildToChild(int eventId, const AbstractState& previousState,
                                          const AbstractState& newState);
  void RegisterTransitionFromChildOnCompleteToChild(const AbstractState& previousState,
                                                    const AbstractState& newState);

  // One handler for each id; a second raises std::invalid_argument. Triggering the event with
  // arguments that are neither null nor a T raises an ApplicationError, with std::bad_cast nested.
  template <class T = EventArgs>
  void RegisterEvent(int identifier, std::type_identity_t<std::function<void(const T*)>> action) {
    static_assert(std::is_base_of_v<EventArgs, T>, "Event arguments derive from EventArgs.");
    AddHandler(identifier, [identifier, action = std::move(action)](const EventArgs* args) {
      action(CheckEventArgs<T>(identifier, args));
    });
  }

  // Entry runs from the top down. Exit and Update run from the deepest active state up.
  void Enter();
  void Exit();
  void Update(float deltaTime);

  // The deepest active state that has a transition for the id takes it. Returns whether one did.
  bool TriggerTransition(int eventId);
  bool CanCurrentlyHandleTransition(int eventId) const;

  // The same, but a transition from this state's active child to itself does not count.
  bool CanCurrentlyHandleTransitionNonReentrant(int eventId) const;

  // Calls the handler of every active level that has one, deepest first.
  void TriggerEvent(int eventId, const EventArgs* args = &EventArgs::Empty());
  void TriggerEventOnChildren(int eventId, const EventArgs* args);
  bool CanHandleEvent(int eventId) const;

 protected:
  AbstractState() = default;

  AbstractState* ActiveChild() const { return _activeChild; }
  bool ContainsTransitionFromSelfToChild(int eventId) const;

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnUpdate(float /*deltaTime*/) {}

  // Says that the work is done. The successor, if there is one, is entered inside this call.
  void NotifySelfComplete();

 private:
  struct TransitionKey {
    int EventId;
    std::string PreviousState;

    friend auto operator<=>(const TransitionKey&, const TransitionKey&) = default;
  };

  using Handler = std::function<void(const EventArgs*)>;

  template <class T>
  static const T* CheckEventArgs(int identifier, const EventArgs* args) {
    const T* typed = dynamic_cast<const T*>(args);
    if (args && !typed) ThrowWrongEventArgs(identifier, typeid(*args), typeid(T));
    return typed;
  }
  [[noreturn]] static void ThrowWrongEventArgs(int identifier, const std::type_info& given,
                                               const std::type_info& expected);

  // Does what may call back into the game, and tells whether this state still exists afterwards.
  template <class Step>
  bool Survives(Step step);

  void Adopt(std::shared_ptr<AbstractState> newState);
  void AddHandler(int identifier, Handler handler);

  void PushState(const std::string& name);
  void PopState();
  void ChangeState(std::string name);

  bool HandleTransition(int eventId);
  bool HandleTransitionToChild(int eventId);
  bool HandleTransitionBetweenChildren(int eventId);
  const std::string* GetTransitionBetweenChildren(int eventId) const;
  void HandleChildCompletionTransition(const std::string& childName);

  const std::shared_ptr<bool> _life = std::make_shared<bool>();
  bool _isActive = false;
  ChildMap _children;
  AbstractState* _activeChild = nullptr;

  std::map<int, std::shared_ptr<const Handler>> _events;
  std::map<TransitionKey, std::string> _fromChildToChild;
  std::map<int, std::string> _fromAnyChildToChild;
  std::map<std::string, std::string> _fromChildOnCompleteToChild;
  std::map<int, std::string> _fromSelfToChild;

  Base::Event<const std::string&> _onCompletionEvent;
  Base::Event<> _onCompletedEvent;
  std::vector<Base::ScopedSubscription> _childCompletions;
};

}  // namespace Orrin
