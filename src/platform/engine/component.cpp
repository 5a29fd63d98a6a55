/*
 * Drives a component's callbacks from its state. Changes to the enabled flag and the start of
 * destruction go through Refresh, which compares what should be running with what is and calls
 * what is missing.
 */
#include "platform/engine/component.h"

#include <utility>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/engine/console.h"
#include "platform/engine/life_cycle.h"
#include "platform/engine/scene_node.h"
#include "platform/reflection/describe.h"

namespace Engine {

TIDEWELL_DESCRIBE(Component);

SceneNode& Component::Node() const {
  if (!_node) throw Base::InvalidOperationError("The component is not on a scene node.");
  return *_node;
}

void Component::SetEnabled(bool enabled) {
  _enabled = enabled;
  Refresh();
}

void Component::Destroy() {
  if (IsAlive()) LifeCycle::DestroyLater(shared_from_this());
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsAlive()) {
    throw Base::InvalidOperationError("A destroyed component cannot start a routine.");
  }
  const RoutineHandle handle = RoutineScheduler::Start(std::move(routine));
  std::erase_if(_routines, [](const RoutineHandle& other) { return !other.IsRunning(); });
  _routines.push_back(handle);
  return handle;
}

void Component::Refresh() {
  const auto isOnActiveNode = [this] { return _node && !_isDying && _node->ActiveInHierarchy(); };
  if (!_isCreated && isOnActiveNode()) {
    // Both flags change before their callbacks, which may come back here. If OnEnable calls
    // SetEnabled(false), the inner call finds _isRunning true and runs OnDisable once.
    _isCreated = true;
    LifeCycle::Add(shared_from_this());
    Call("OnCreate", [this] { OnCreate(); });
  }
  if (_isRunning == (_enabled && isOnActiveNode())) return;
  _isRunning = !_isRunning;
  if (_isRunning) {
    Call("OnEnable", [this] { OnEnable(); });
  } else {
    Call("OnDisable", [this] { OnDisable(); });
  }
}

void Component::FinishDestruction() {
  if (!_node || std::exchange(_isDying, true)) return;
  // With _isDying set this can only disable, never create. _node is still set, so OnDisable and
  // OnDestroy can use Node().
  Refresh();
  if (_isCreated) Call("OnDestroy", [this] { OnDestroy(); });
  // After the callbacks, so that routines they started are stopped too.
  StopRoutines();
  std::exchange(_node, nullptr)->Remove(*this);
}

void Component::ReportError(std::string_view callbackName, const std::exception_ptr& error) const {
  const std::string type = Base::TypeNameOf(error);
  Console::LogException(Base::Format(
      "{0} on the node \"{1}\", in {2}: {3}: {4}", Reflection::Type::Of(typeid(*this)).FullName(),
      _node ? _node->Name() : "", callbackName, type.empty() ? "an error of an unknown type" : type,
      Base::MessageOf(error)));
}

void Component::StopRoutines() {
  // Stopping a routine may start another, so each round works on a detached list until none are
  // left.
  while (!_routines.empty()) {
    for (RoutineHandle& routine : std::exchange(_routines, {})) routine.Stop();
  }
}

}  // namespace Engine
