/*
 * Keeps a child window beside its parent. Each Draw() works out the place from the parent's
 * position and the size last measured, draws the window, and then fits the backing to the result.
 * Once the parent is gone, nothing is drawn.
 */
#include "debugmenu/windows/subwindow.h"

#include <algorithm>
#include <utility>

#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/windows/scaler.h"
#include "debugmenu/windows/window_factory.h"
#include "debugmenu/windows/window_view.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

int NextWindowId() {
  static int windowId = 50000;
  return windowId++;
}

// `drawnSize` is what the subwindow last measured, since it grows to hold its contents.
Engine::Rect PlacementBy(const ImGuiDebugWindowView& parent, Engine::Vector2 drawnSize = {}) {
  Engine::Rect place = parent.GetTopRightCoords();
  place.Width = DebugMenuSystem::Config().RecentWidth;
  const Engine::Vector2 screen = ImGuiDebugMenuScaler::ScreenSizeInSourceUnits();
  // The furthest right that X can go with the window still on the screen: 1920 less a width of 300
  // gives 1620. The outer max keeps it from going negative, which std::clamp below needs.
  const float lastX = std::max(screen.X - std::max(place.Width, drawnSize.X), 0.0f);
  if (place.X <= lastX) return place;

  const Engine::Rect anchor = parent.Bounds();
  const float height = std::max(place.Height, drawnSize.Y);
  // Tries below the parent, then above it, and takes the first where the full height fits.
  for (const float y : {anchor.Y + anchor.Height, anchor.Y - height}) {
    if (y >= 0 && y + height <= screen.Y) {
      return {std::clamp(anchor.X, 0.0f, lastX), y, place.Width, place.Height};
    }
  }
  // Neither fits, so it stays at the right edge and may cover the parent.
  place.X = lastX;
  return place;
}

}  // namespace

ImGuiSubwindow::ImGuiSubwindow(const std::shared_ptr<ImGuiDebugWindowView>& parentWindow,
                               std::string title)
    : ImGuiDebugWindowBase(NextWindowId(), std::move(title), PlacementBy(*parentWindow),
                           DebugWindowOptions::DrawCloseButton),
      _backing(ImGuiDebugWindowFactory::CreateWindowBacking("SubwindowBacking")),
      _parentWindow(parentWindow) {
  _backing.Cover(Bounds());
  RequestFocus();
}

void ImGuiSubwindow::Draw() {
  const auto parent = ParentWindow();
  if (!parent) return;
  UpdatePosition(PlacementBy(*parent, Bounds().Size()), false);
  ImGuiDebugWindowBase::Draw();
  // Done after the draw, which may have changed the bounds.
  _backing.Cover(Bounds());
}

void ImGuiSubwindow::CloseWindow() {
  _backing.Dispose();
  const auto parent = ParentWindow();
  // The parent may hold a different subwindow by now, and that one must stay.
  if (parent && parent->ActiveSubwindow().get() == this) parent->ClearSubwindow();
}

}  // namespace Vell::Debugging::Menu::ImGui
