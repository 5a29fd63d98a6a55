#include "platform/engine/component.h"

#include <utility>

#include "platform/base/errors.h"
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
    _isCreated = true;
    LifeCycle::Add(shared_from_this());
    ReportingErrors([this] { OnCreate(); });
  }
  if (_isRunning == (_enabled && isOnActiveNode())) return;
  _isRunning = !_isRunning;
  ReportingErrors([this] { _isRunning ? OnEnable() : OnDisable(); });
}

void Component::FinishDestruction() {
  if (!_node || std::exchange(_isDying, true)) return;
  Refresh();
  if (_isCreated) ReportingErrors([this] { OnDestroy(); });
  StopRoutines();
  std::exchange(_node, nullptr)->Remove(*this);
}

void Component::StopRoutines() {
  while (!_routines.empty()) {
    for (RoutineHandle& routine : std::exchange(_routines, {})) routine.Stop();
  }
}

}  // namespace Engine
