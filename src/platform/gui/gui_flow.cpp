/*
 * Keeps a stack of groups for the open window, with BeginWindow's column at the bottom until
 * EndWindow pops it. Advance reads the top group to choose between the same line and a new one.
 * Measure then widens the size that EndWindow returns.
 */
#include "platform/gui/gui_flow.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <utility>

namespace Engine {

void GuiFlow::BeginWindow(int id) {
  _windowId = id;
  _controlCount = 0;
  _needed = {};
  Push(Group::Column);
}

Vector2 GuiFlow::EndWindow() {
  Pop();
  return _needed;
}

Vector2 GuiFlow::Advance() {
  const bool isFirst = std::exchange(_groups.back().IsEmpty, false);
  if (!IsInRow()) {
    _stretchedInRow = 0;
  } else if (!isFirst) {
    ImGui::SameLine();
  }
  const ImVec2 room = ImGui::GetContentRegionAvail();
  return {room.x, room.y};
}

void GuiFlow::Measure(const ImRect& bounds, bool isStretched) {
  if (std::ranges::count(_groups, Group::Scrolled, &Level::Kind) > 0) return;
  if (isStretched) _stretchedInRow += bounds.GetWidth();
  const ImGuiWindow& window = *ImGui::GetCurrentWindowRead();
  // Width that stretching gave is taken out, or the window could never ask for less than it has. A
  // right edge at 300 with 200 stretched, a window at 50 and padding 10 needs 60.
  const float width = bounds.Max.x - _stretchedInRow - window.Pos.x + window.WindowPadding.x;
  const float height = bounds.Max.y - window.Pos.y + window.WindowPadding.y;
  _needed = {std::max(_needed.X, width), std::max(_needed.Y, height)};
}

unsigned GuiFlow::NextId(int kind) {
  const int key[] = {_windowId, _controlCount++, kind};
  return ImHashData(key, sizeof key);
}

}  // namespace Engine
