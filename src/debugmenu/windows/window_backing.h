#pragma once

#include <memory>
#include <string>

#include "platform/engine/scene_node.h"

namespace Vell::Debugging::Menu::ImGui {

// An image beneath a window, on the topmost canvas. It takes the presses on the window, which would
// otherwise reach the game's buttons too.
class WindowBacking {
 public:
  WindowBacking(std::string name, Engine::SceneNode& container);
  WindowBacking(WindowBacking&&) noexcept = default;
  ~WindowBacking() { Dispose(); }

  // Destroys its node. The other calls then do nothing.
  void Dispose();

  void SetActive(bool isActive);

  // The rectangle is in source units.
  void Cover(Engine::Rect window);

 private:
  static constexpr Engine::Color BackingColor = {1, 1, 1, 0.05f};

  std::shared_ptr<Engine::SceneNode> _node;
};

}  // namespace Vell::Debugging::Menu::ImGui
