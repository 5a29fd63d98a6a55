/*
 * Draws the recent commands as rows of path buttons and acts on a press once all rows are drawn.
 * DrawRow() returns the path up to the pressed component, and DrawContents() keeps it together
 * with that command's cached action. Whether the path is a registered entry then decides between
 * running the action and moving the parent window.
 */
#include "debugmenu/windows/recent_path_window.h"

#include <algorithm>
#include <functional>
#include <string>

#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/windows/window_view.h"
#include "platform/gui/gui.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

using Engine::Gui;

constexpr Engine::GuiStyle Unstretched(Engine::GuiStyle style) {
  style.StretchWidth = false;
  return style;
}

constexpr Engine::GuiStyle LabelStyle = Unstretched(Engine::GuiSkin::Label);
constexpr Engine::GuiStyle ButtonStyle = Unstretched(Engine::GuiSkin::Button);

// Relies on the order of the enumerators: a result above Larger counts as related. It scans the
// entries for each button drawn.
bool HasRelatedEntry(const PathString& prefix) {
  return std::ranges::any_of(DebugMenu::Instance().Entries(), [&](const auto& entry) {
    return entry.first.PartialCompare(prefix) > PathString::PartialComparisonResult::Larger;
  });
}

}  // namespace

void ImGuiRecentPathWindow::DrawContents() {
  std::optional<PathString> pressed;
  std::function<void()> runAgain;
  for (const RecentCommandEntry& entry : DebugMenuSystem::RecentCommandEntries()) {
    if (auto prefix = DrawRow(entry.Path())) {
      pressed = std::move(prefix);
      runAgain = entry.CachedAction();
    }
  }

  // Only now, because the action may change the list.
  if (!pressed) return;
  if (!DebugMenu::Instance().Entries().contains(*pressed)) {
    ParentWindow()->UpdatePath(*pressed);
  } else if (runAgain) {
    runAgain();
  }
}

std::optional<PathString> ImGuiRecentPathWindow::DrawRow(const PathString& path) {
  const DebugConfig& config = DebugMenuSystem::Config();
  const Engine::GuiSize size = {.Height = config.FixedButtonHeight};
  // With 5 components and a depth of 2, the first 3 are hidden. std::ssize is signed, so a path
  // shorter than the depth gives a negative count and hides nothing.
  auto hidden =
      config.EnableRecentTruncation ? std::ssize(path.Components()) - config.RecentPathDepth : 0;
  std::optional<PathString> pressed;
  std::string prefix;

  const Engine::GuiRow row;
  for (const std::string_view component : path.Components()) {
    if (!prefix.empty()) Gui::Label(PathString::PathSeparator, LabelStyle, size);
    // Hidden components are added too, so that a later button still carries the full path.
    prefix.append(PathString::PathSeparator).append(component);
    if (hidden-- > 0) {
      Gui::Label("...", LabelStyle, size);
    } else if (Gui::Button({component}, ButtonStyle, size, HasRelatedEntry(prefix))) {
      pressed = prefix;
    }
  }
  return pressed;
}

}  // namespace Vell::Debugging::Menu::ImGui
