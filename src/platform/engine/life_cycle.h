#pragma once

#include <memory>

namespace Engine {

class Component;
class SceneNode;

// The engine's own bookkeeping of which components get callbacks, and of what is to be destroyed.
// Components are called in the order of their creation.
class LifeCycle {
 public:
  static void Add(std::shared_ptr<Component> created);

  static void Update();
  static void Gui();
  static void Pause(bool paused);

  static void DestroyLater(std::shared_ptr<Component> component);
  static void DestroyLater(std::shared_ptr<SceneNode> node);

  // Destroys what was asked for, and what the callbacks ask for in turn.
  static void FinishDestruction();
};

}  // namespace Engine
