#pragma once

#include <memory>
#include <string>

#include "debugmenu/host/debug_menu_window.h"
#include "debugmenu/windows/window_backing.h"

namespace Vell::Debugging::Menu::ImGui {

// Makes ImGuiDebugWindowViews.
class ImGuiDebugWindowFactory final : public IDebugMenuWindowFactory {
 public:
  // A backing under the container of the newest factory that still has one. Raises an
  // InvalidOperationError when none has.
  static WindowBacking CreateWindowBacking(std::string name);

  explicit ImGuiDebugWindowFactory(std::shared_ptr<Engine::SceneNode> container);

  std::shared_ptr<IDebugMenuWindow> CreateDebugMenuWindow(std::shared_ptr<DebugMenuViewModel> model,
                                                          DebugWindowOptions windowOptions,
                                                          Engine::Rect bounds) override;

 private:
  static Engine::SceneNode& WindowBackingsContainer();
};

}  // namespace Vell::Debugging::Menu::ImGui
