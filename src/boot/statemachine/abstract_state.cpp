/*
 * Runs a tree of states in which each level enters, updates and leaves its one active child. An
 * event id goes to the deepest active state first and climbs until a level has a transition for
 * it, while a completion is handled by the direct parent. The tables hold names, which become
 * children only in PushState. Since a callback may destroy the machine, a step that can reach one
 * goes through Survives whenever members are needed afterwards.
 */
#include "boot/statemachine/abstract_state.h"

#include <exception>
#include <stdexcept>

#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Orrin {
namespace {

struct EventArgsError : Base::ApplicationError, std::nested_exception {
  using ApplicationError::ApplicationError;
};

template <class Map>
const typename Map::mapped_type* Find(const Map& table, const typename Map::key_type& key) {
  const auto found = table.find(key);
  return found == table.end() ? nullptr : &found->second;
}

template <class Map>
void AddUnique(Map& table, typename Map::key_type key, typename Map::mapped_type value) {
  // A taken key leaves the table as it was, so the first registration stays in force when this
  // raises.
  if (!table.try_emplace(std::move(key), std::move(value)).second) {
    throw std::invalid_argument("An item with the same key has already been added.");
  }
}

}  // namespace

const EventArgs& EventArgs::Empty() {
  static const EventArgs empty;
  return empty;
}

template <class Step>
bool AbstractState::Survives(Step step) {
  // The state holds the only shared pointer to _life, so this weak one expires with it. It is a
  // local, and can be asked after the step even when the state's own members are gone.
  const std::weak_ptr life = _life;
  step();
  return !life.expired();
}

std::string AbstractState::ActiveLeafName() const {
  return _activeChild ? _activeChild->ActiveLeafName() : Name();
}

void AbstractState::RegisterTransitionFromSelfToChild(int eventId, const AbstractState& state) {
  AddUnique(_fromSelfToChild, eventId, state.Name());
}

void AbstractState::RegisterTransitionFromAnyChildToChild(int eventId,
                                                          const AbstractState& newState) {
  AddUnique(_fromAnyChildToChild, eventId, newState.Name());
}

void AbstractState::RegisterTransitionFromChildToChild(int eventId,
                                                       const AbstractState& previousState,
                                                       const AbstractState& newState) {
  AddUnique(_fromChildToChild, {eventId, previousState.Name()}, newState.Name());
}

void AbstractState::RegisterTransitionFromChildOnCompleteToChild(const AbstractState& previousState,
                                                                 const AbstractState& newState) {
  _fromChildOnCompleteToChild[previousState.Name()] = newState.Name();
}

void AbstractState::Enter() {
  _isActive = true;
  // This is how a state gets its first child: a transition from self to child on
  // ReservedEventIds::OnEnter is taken here, and so on down the tree. If OnEnter has already
  // brought in a child, the id is looked up between children instead.
  if (Survives([&] { OnEnter(); })) HandleTransition(ReservedEventIds::OnEnter);
}

void AbstractState::Exit() {
  // The flag is cleared last, so the state still counts as active during its children's exit and
  // its own OnExit.
  if (Survives([&] { PopState(); }) && Survives([&] { OnExit(); })) _isActive = false;
}

void AbstractState::Update(float deltaTime) {
  // A child that becomes active during this call gets its first Update with the next one.
  if (!_activeChild || Survives([&] { _activeChild->Update(deltaTime); })) OnUpdate(deltaTime);
}

bool AbstractState::TriggerTransition(int eventId) {
  // A child that returns false has taken no transition and so has entered or left nothing, which
  // is why the second half can go on without Survives.
  return (_activeChild && _activeChild->TriggerTransition(eventId)) || HandleTransition(eventId);
}

bool AbstractState::CanCurrentlyHandleTransition(int eventId) const {
  if (!_activeChild) return ContainsTransitionFromSelfToChild(eventId);
  return _activeChild->CanCurrentlyHandleTransition(eventId) ||
         GetTransitionBetweenChildren(eventId);
}

bool AbstractState::CanCurrentlyHandleTransitionNonReentrant(int eventId) const {
  if (!_activeChild) return ContainsTransitionFromSelfToChild(eventId);
  if (_activeChild->CanCurrentlyHandleTransition(eventId)) return true;
  // The from-any table already skips the active child, so the comparison below rules out only a
  // transition registered explicitly from a child to itself.
  const std::string* next = GetTransitionBetweenChildren(eventId);
  return next && *next != _activeChild->Name();
}

void AbstractState::TriggerEvent(int eventId, const EventArgs* args) {
  if (!Survives([&] { TriggerEventOnChildren(eventId, args); })) return;
  if (const auto* registered = Find(_events, eventId)) {
    // The copy keeps the handler alive while it runs, even if it destroys this state and the table
    // with it.
    const std::shared_ptr<const Handler> handler = *registered;
    (*handler)(args);
  }
}

void AbstractState::TriggerEventOnChildren(int eventId, const EventArgs* args) {
  if (_activeChild) _activeChild->TriggerEvent(eventId, args);
}

bool AbstractState::CanHandleEvent(int eventId) const {
  return (_activeChild && _activeChild->CanHandleEvent(eventId)) || _events.contains(eventId);
}

bool AbstractState::ContainsTransitionFromSelfToChild(int eventId) const {
  return _fromSelfToChild.contains(eventId);
}

void AbstractState::NotifySelfComplete() {
  // The first event is the parent's: its handler may leave this state, enter the successor and run
  // their callbacks, so the second is raised only if this state is still there.
  if (Survives([&] { _onCompletionEvent.Raise(Name()); })) _onCompletedEvent.Raise();
}

void AbstractState::ThrowWrongEventArgs(int identifier, const std::type_info& given,
                                        const std::type_info& expected) {
  // An error takes the one that is being handled as its inner error.
  try {
    throw std::bad_cast();
  } catch (const std::bad_cast&) {
    throw EventArgsError(
        Base::Format("Could not invoke event \"{0}\" with argument of type {1}. Expected {2}",
                     identifier, Base::TypeName(given), Base::TypeName(expected)));
  }
}

void AbstractState::Adopt(std::shared_ptr<AbstractState> newState) {
  if (!newState) throw Base::NullReferenceError("A child state must not be null.");
  const std::string name = newState->Name();
  // Raises before the subscription is made, so a rejected state is not left tied to this parent.
  if (!_children.try_emplace(name, newState).second) {
    throw Base::ApplicationError("State with name \"" + name +
                                 "\" already exists in list of children.");
  }
  // The lambda holds a bare pointer to the parent, so the parent keeps the scoped subscription,
  // which must not outlast it.
  _childCompletions.push_back(newState->_onCompletionEvent.Subscribe(
      [this](const std::string& childName) { HandleChildCompletionTransition(childName); }));
}

void AbstractState::AddHandler(int identifier, Handler handler) {
  AddUnique(_events, identifier, std::make_shared<const Handler>(std::move(handler)));
}

void AbstractState::PushState(const std::string& name) {
  const auto child = _children.find(name);
  if (child == _children.end()) {
    throw Base::ApplicationError("Tried to change to state \"" + name +
                                 "\", but it is not in the list of children.");
  }
  // Set before Enter, so that a transition or event triggered from the child's OnEnter already
  // finds it active.
  _activeChild = child->second.get();
  _activeChild->Enter();
}

void AbstractState::PopState() {
  // The child stays the active one until its exit is over; if the exit raises an error, it remains
  // so.
  if (_activeChild && Survives([&] { _activeChild->Exit(); })) _activeChild = nullptr;
}

// The name is a copy, because leaving a state may change the table that it came from.
void AbstractState::ChangeState(std::string name) {
  // Only a completion can get here without an active child, because HandleTransition takes the
  // other path then.
  if (!_activeChild) {
    throw Base::ApplicationError("PopState called on state with no active children to pop.");
  }
  // The old child is left before the new name is looked up, so an unknown name raises its error
  // with no child active.
  if (Survives([&] { PopState(); })) PushState(name);
}

bool AbstractState::HandleTransition(int eventId) {
  return _activeChild ? HandleTransitionBetweenChildren(eventId) : HandleTransitionToChild(eventId);
}

bool AbstractState::HandleTransitionToChild(int eventId) {
  const std::string* next = Find(_fromSelfToChild, eventId);
  if (next) PushState(*next);
  // Looks at the local pointer alone and not at the table, since the step above may have destroyed
  // this state.
  return next != nullptr;
}

bool AbstractState::HandleTransitionBetweenChildren(int eventId) {
  const std::string* next = GetTransitionBetweenChildren(eventId);
  if (next) ChangeState(*next);
  return next != nullptr;
}

// Needs an active child. A transition from that very child wins over one from any child: with A
// active, A to B and any to C on the same id give B. Any to A gives null while A is active, but an
// explicit A to A is returned and makes A leave and enter again.
const std::string* AbstractState::GetTransitionBetweenChildren(int eventId) const {
  const TransitionKey key{eventId, _activeChild->Name()};
  if (const std::string* next = Find(_fromChildToChild, key)) return next;
  const std::string* next = Find(_fromAnyChildToChild, eventId);
  return next && *next != key.PreviousState ? next : nullptr;
}

void AbstractState::HandleChildCompletionTransition(const std::string& childName) {
  // Without a registered successor nothing moves, and the completed child stays active.
  if (const std::string* next = Find(_fromChildOnCompleteToChild, childName)) ChangeState(*next);
}

}  // namespace Orrin
