#include "debugmenu/windows/subwindow.h"

#include <utility>

#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/windows/window_factory.h"
#include "debugmenu/windows/window_view.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

int NextWindowId() {
  static int windowId = 50000;
  return windowId++;
}

Engine::Rect PlacementBeside(const ImGuiDebugWindowView& parent) {
  Engine::Rect place = parent.GetTopRightCoords();
  place.Width = DebugMenuSystem::Config().RecentWidth;
  return place;
}

}  // namespace

ImGuiSubwindow::ImGuiSubwindow(const std::shared_ptr<ImGuiDebugWindowView>& parentWindow,
                               std::string title)
    : ImGuiDebugWindowBase(NextWindowId(), std::move(title), PlacementBeside(*parentWindow),
                           DebugWindowOptions::DrawCloseButton),
      _backing(ImGuiDebugWindowFactory::CreateWindowBacking("SubwindowBacking")),
      _parentWindow(parentWindow) {
  _backing.Cover(Bounds());
  RequestFocus();
}

void ImGuiSubwindow::Draw() {
  const auto parent = ParentWindow();
  if (!parent) return;
  UpdatePosition(PlacementBeside(*parent), false);
  ImGuiDebugWindowBase::Draw();
  _backing.Cover(Bounds());
}

void ImGuiSubwindow::CloseWindow() {
  _backing.Dispose();
  const auto parent = ParentWindow();
  if (parent && parent->ActiveSubwindow().get() == this) parent->ClearSubwindow();
}

}  // namespace Vell::Debugging::Menu::ImGui
