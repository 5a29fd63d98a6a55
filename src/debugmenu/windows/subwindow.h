#pragma once

#include <memory>
#include <string>

#include "debugmenu/windows/window_backing.h"
#include "debugmenu/windows/window_base.h"

namespace Vell::Debugging::Menu::ImGui {

class ImGuiDebugWindowView;

// A window that stays against the right edge of its parent, and is as high. Where the screen has no
// room there it goes below the parent, or above it, and as a last resort over its right side.
class ImGuiSubwindow : public ImGuiDebugWindowBase {
 public:
  ImGuiSubwindow(const std::shared_ptr<ImGuiDebugWindowView>& parentWindow, std::string title);

  void Draw() override;

  // Its parent lets go of it, so the caller must hold it.
  void Close() { CloseWindow(); }

 protected:
  void DrawContents() override {}
  void CloseWindow() override;

  // Null once the parent is gone.
  std::shared_ptr<ImGuiDebugWindowView> ParentWindow() const { return _parentWindow.lock(); }

 private:
  WindowBacking _backing;
  std::weak_ptr<ImGuiDebugWindowView> _parentWindow;
};

}  // namespace Vell::Debugging::Menu::ImGui
