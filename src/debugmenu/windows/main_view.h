#pragma once

#include <memory>

#include "debugmenu/host/debug_menu_view.h"
#include "debugmenu/windows/window_view.h"

namespace Vell::Debugging::Menu::ImGui {

// Draws the main window, the pinned ones and their subwindows. A pinned window that is dragged more
// than a quarter of its width off the right edge turns red, and is removed when it is let go.
class ImGuiDebugMenuMainView final : public DebugMenuView {
 private:
  static constexpr float WindowWidthRemovalThreshold = 0.75f;

  static bool IsMenuOutOfBounds(const IDebugMenuWindow& window);

  std::shared_ptr<IDebugMenuWindowFactory> GetWindowFactory() override;
  void OnCreate() override;
  void OnGui() override;
  void OnDestroy() override;

  void CreateBackingsContainer();
  void CheckForStickyMenuRemovalCandidates();

  std::shared_ptr<ImGuiDebugWindowView> _mainMenuView;
  std::shared_ptr<IDebugMenuWindowFactory> _windowFactory;
  std::shared_ptr<Engine::SceneNode> _canvasNode;
  std::shared_ptr<Engine::SceneNode> _windowBackingsContainer;
};

}  // namespace Vell::Debugging::Menu::ImGui
