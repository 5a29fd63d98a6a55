#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/routine.h"

namespace Engine {

class ComponentSettings;
class SceneNode;
struct SettingsRecord;

// Behaviour on a scene node. A component runs while it is enabled and its node is active in a
// scene. An error thrown by one of its callbacks is reported on the console, with the component's
// type, its node's name and the callback, and the engine goes on. Main thread only.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // False once it, or its node, has been destroyed.
  bool IsAlive() const { return _node != nullptr; }

  // Raises an InvalidOperationError unless the component is alive.
  SceneNode& Node() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);

  bool IsRunning() const { return _isRunning; }

  // Takes effect at the end of the frame.
  void Destroy();

  // Runs the routine up to its first suspension. It goes on while the component is disabled, and
  // ends when the component is destroyed.
  RoutineHandle StartRoutine(Routine routine);

  // Takes its settings from a node template in content, before any callback. Its copies, such as
  // those in a loaded scene or in an instance, read the same settings before their CopyFrom.
  virtual void ReadSettings(const ComponentSettings&) {}

 protected:
  Component() = default;

  // Takes what it needs from the component, of the same type, that it is a copy of, after it has
  // read that one's settings from the template. What only ReadSettings sets needs no CopyFrom.
  virtual void CopyFrom(const Component&) {}

  // Once, when its node is first active in a scene, which may be inside AddComponent.
  virtual void OnCreate() {}
  // Whenever it begins to run.
  virtual void OnEnable() {}
  // Once, before its first update.
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  // Once a frame, after all updates, to draw immediate-mode GUI.
  virtual void OnGui() {}
  virtual void OnPause(bool /*paused*/) {}
  // Whenever it stops running, also before it is destroyed.
  virtual void OnDisable() {}
  // Only if it was created.
  virtual void OnDestroy() {}

  // Returns whether it knows the method. See Scene::SendMessage.
  virtual bool OnMessage(std::string_view /*method*/, std::string_view /*argument*/) {
    return false;
  }

 private:
  friend class ComponentSettings;
  friend class LifeCycle;
  friend class Scene;
  friend class SceneNode;

  // Calls whichever callbacks bring it in line with its own and its node's state.
  void Refresh();

  // Runs one of its callbacks, and reports an error that it throws.
  template <class Callback>
  void Call(std::string_view callbackName, Callback&& callback) {
    try {
      std::forward<Callback>(callback)();
    } catch (...) {
      ReportError(callbackName, std::current_exception());
    }
  }
  void ReportError(std::string_view callbackName, const std::exception_ptr& error) const;
  void FinishDestruction();
  void StopRoutines();

  SceneNode* _node = nullptr;
  std::function<std::shared_ptr<Component>()> _makeAnother;
  std::shared_ptr<SettingsRecord> _settings;  // What a template gave it, for its copies.
  std::vector<RoutineHandle> _routines;
  bool _enabled = true;
  bool _isCreated = false;
  bool _isStarted = false;
  bool _isRunning = false;
  bool _isDying = false;
};

}  // namespace Engine
