#pragma once

#include <memory>
#include <optional>

#include "debugmenu/windows/subwindow.h"

namespace Vell::Debugging::Menu::ImGui {

// Shows each recent command as a row of buttons, one for each component of its path. A button that
// names a registered entry runs the command again; any other takes the parent window there.
class ImGuiRecentPathWindow final : public ImGuiSubwindow {
 public:
  explicit ImGuiRecentPathWindow(const std::shared_ptr<ImGuiDebugWindowView>& parentWindow)
      : ImGuiSubwindow(parentWindow, "Recent Path") {}

 private:
  void DrawContents() override;

  // Returns the path up to the component that was pressed, if one was.
  static std::optional<PathString> DrawRow(const PathString& path);
};

}  // namespace Vell::Debugging::Menu::ImGui
