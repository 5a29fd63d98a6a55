/*
 * Lays out and moves a window frame by frame, with derived classes filling in the contents and
 * hooks. Draw scales the GUI, lets the window lay itself out, and then reads the resulting bounds
 * back into _position, which is where the next frame starts from. Dragging therefore arrives
 * through the bounds, while resizing is written into _position after the layout. All of this is in
 * source units, so pointer and screen sizes are converted first.
 */
#include "debugmenu/windows/window_base.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "debugmenu/host/debug_menu_depot.h"
#include "debugmenu/windows/scaler.h"
#include "debugmenu/windows/skins.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

using Engine::Gui;
using Engine::GuiSkin;

// Those of the source size, and never more than the screen, which may be narrower than that.
Engine::GuiSizeLimits SizeLimits() {
  // With a source 480 wide the maximum width is 460, with one 1000 wide it is 500, and a narrower
  // screen lowers either.
  const Engine::Vector2 source = DebugMenuSystem::Config().SourceScreenSize;
  const Engine::Vector2 screen = ImGuiDebugMenuScaler::ScreenSizeInSourceUnits();
  return {.Min = {100, 60},
          .Max = {std::min({source.X - 20, 500.0f, screen.X}),
                  std::min({source.Y - 20, 400.0f, screen.Y})}};
}

Engine::Vector2 PointerInSourceUnits() {
  const Engine::Vector2 pointer = Engine::Input::PrimaryPointer().Position;
  // The pointer's Y counts from the bottom and a window's from the top: on a screen 1080 high,
  // 1000 becomes 80 before it is converted.
  return ImGuiDebugMenuScaler::ConvertToSourceCoords(
      {pointer.X, Engine::Screen::Height() - pointer.Y});
}

}  // namespace

ImGuiDebugWindowBase::ImGuiDebugWindowBase(int id, std::string name, Engine::Rect startPosition,
                                           DebugWindowOptions windowOptions)
    : _id(id),
      _name(std::move(name)),
      _position(startPosition),
      _windowOptions(windowOptions),
      _limits(SizeLimits()) {}

void ImGuiDebugWindowBase::Draw() {
  if (!CanDraw()) return;
  ImGuiDebugMenuScaler::ScaleGui();
  OnBeforeDrawWindow();
  LayOut();
  // Must follow LayOut, which overwrites _position with the bounds, and precede the closing hook,
  // so that the hook sees the new size.
  if (_isResizing) ResizeToPointer();
  OnAfterDrawWindow();
}

void ImGuiDebugWindowBase::UpdatePosition(Engine::Rect position, bool forceUpdate) {
  _position = position;
  // Goes straight to the layout, without the CanDraw check, the scaling and the hooks that Draw
  // adds.
  if (forceUpdate) LayOut();
}

Engine::Rect ImGuiDebugWindowBase::GetTopRightCoords() const {
  // A window at X 10 and 300 wide gives a rectangle at X 310 with the same Y and size.
  return {_position.X + _position.Width, _position.Y, _position.Width, _position.Height};
}

float ImGuiDebugWindowBase::ResizeCornerSize() const {
  return Has(DebugWindowOptions::Resizeable) ? DebugMenuSystem::Config().ResizeButtonSize : 0;
}

void ImGuiDebugWindowBase::LayOut() {
  // Taken anew for each layout because the screen may have changed, and used again by
  // ResizeToPointer.
  _limits = SizeLimits();
  Engine::GuiWindow window(_id, _position, ImGuiDebugMenuSkins::Get().Window, _limits);
  // The request is cleared as it is met. Left set, it would pull the window to the front in every
  // frame.
  if (std::exchange(_wantsFocus, false)) window.Focus();
  DrawHeader();
  DrawContents();
  DrawHandles(window);

  const Engine::Rect bounds = window.Bounds();
  _position = {std::floor(bounds.X), std::floor(bounds.Y), bounds.Width, bounds.Height};
  // One that can be dragged is the user's to place, off the edge included; but where it first
  // shows, as where it was stored, and where the screen has changed size, all of it is put back on.
  const Engine::Vector2 screen = ImGuiDebugMenuScaler::ScreenSizeInSourceUnits();
  // Evaluated on its own line so that _screen is updated for windows that cannot be dragged as
  // well.
  const bool isNewScreen = std::exchange(_screen, screen) != screen;
  if (!Has(DebugWindowOptions::Draggable) || isNewScreen) KeepOnScreen();
}

// From the next frame on, since the window's size is known only once it is laid out.
void ImGuiDebugWindowBase::KeepOnScreen() {
  const Engine::Vector2 screen = ImGuiDebugMenuScaler::ScreenSizeInSourceUnits();
  // The upper bound is held at 0 or more because std::clamp needs its bounds in order. On a screen
  // 800 wide, a window 300 wide at X 650 moves to 500, and one wider than the screen sits at 0.
  _position.X =
      std::clamp(_position.X, 0.0f, std::max(std::floor(screen.X - _position.Width), 0.0f));
  _position.Y =
      std::clamp(_position.Y, 0.0f, std::max(std::floor(screen.Y - _position.Height), 0.0f));
}

void ImGuiDebugWindowBase::DrawHeader() {
  const DebugConfig& config = DebugMenuSystem::Config();
  Engine::GuiSize titleSize = {.Height = config.CloseButtonHeight};
  if (Has(DebugWindowOptions::DrawCloseButton)) {
    titleSize.Reserve += config.CloseButtonWidth + GuiSkin::Margin.X;
  }
  // Only the room is reserved here; DrawHandles places the icon itself in the corner.
  if (Has(DebugWindowOptions::Draggable)) titleSize.Reserve += config.MoveIconSize;

  const Engine::GuiRow row;
  BeforeDrawHeader();
  Gui::Label(_name, ImGuiDebugMenuSkins::Get().HeaderLabel, titleSize);
  DrawLayoutCloseButton();
  AfterDrawHeader();
}

void ImGuiDebugWindowBase::DrawLayoutCloseButton() {
  if (!Has(DebugWindowOptions::DrawCloseButton)) return;
  const DebugConfig& config = DebugMenuSystem::Config();
  if (Gui::Button({"X"}, GuiSkin::Button, {config.CloseButtonWidth, config.CloseButtonHeight})) {
    // This happens in the middle of the layout, and the rest of it still runs, so an override must
    // leave the window usable until Draw returns.
    CloseWindow();
  }
}

void ImGuiDebugWindowBase::DrawHandles(Engine::GuiWindow& window) {
  const DebugConfig& config = DebugMenuSystem::Config();
  const Engine::Vector2 size = window.Bounds().Size();
  if (Has(DebugWindowOptions::Resizeable)) {
    const float side = ResizeCornerSize();
    // In a window of 300 by 200 with a side of 20, the corner is at 280, 180.
    const Engine::Rect corner = {size.X - side, size.Y - side, side, side};
    Gui::BoxAt(corner, {.Icon = DebugMenuDepot::GetTexture(ResourceType::ResizeIcon)},
               GuiSkin::None);
    _isResizing = window.IsHeld(corner);
  }
  if (Has(DebugWindowOptions::Draggable)) {
    const float side = config.MoveIconSize;
    Gui::BoxAt({size.X - side, 0, side, side},
               {.Icon = DebugMenuDepot::GetTexture(ResourceType::MoveIcon)}, GuiSkin::Box);
    // The whole width of the strip drags the window; the icon merely marks it.
    window.DragBy({0, 0, size.X, static_cast<float>(config.DragAreaHeight)});
  }
}

// Clamped at once, so that neither the backing nor a save ever sees an impossible size.
void ImGuiDebugWindowBase::ResizeToPointer() {
  // The top-left corner stays put: with the window at 100, 50 and the pointer at 400, 250, the
  // size becomes 300 by 200, within the limits.
  const Engine::Vector2 size = _limits.Clamp(PointerInSourceUnits() - _position.Position());
  _position.Width = size.X;
  _position.Height = size.Y;
}

}  // namespace Vell::Debugging::Menu::ImGui
