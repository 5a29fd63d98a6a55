#pragma once

#include <string>
#include <utility>

#include "debugmenu/host/debug_menu_window.h"
#include "platform/gui/gui_scopes.h"

namespace Vell::Debugging::Menu::ImGui {

// What all windows have: a rectangle in source units, a header with a title and, as the options
// say, a close button, a drag strip and a resize corner. A window never grows past the screen, and
// one that cannot be dragged stays wholly on it. One that can is put wholly on it where it first
// shows and whenever the screen changes size.
class ImGuiDebugWindowBase {
 public:
  ImGuiDebugWindowBase(const ImGuiDebugWindowBase&) = delete;
  ImGuiDebugWindowBase& operator=(const ImGuiDebugWindowBase&) = delete;
  virtual ~ImGuiDebugWindowBase() = default;

  virtual Engine::Rect Bounds() const { return _position; }

  // In OnGui only. The caller keeps the window alive, since an action may drop it.
  virtual void Draw();

  // With `forceUpdate` it is drawn there at once, which only OnGui may ask for.
  void UpdatePosition(Engine::Rect position, bool forceUpdate);

  // A rectangle of the window's size against its right edge.
  Engine::Rect GetTopRightCoords() const;

  bool ShouldRemoveOnOutOfBounds() const { return Has(DebugWindowOptions::CloseOnOutOfBounds); }

 protected:
  ImGuiDebugWindowBase(int id, std::string name, Engine::Rect startPosition,
                       DebugWindowOptions windowOptions = DebugWindowOptions::None);

  virtual bool CanDraw() const { return true; }
  virtual void OnBeforeDrawWindow() {}
  virtual void OnAfterDrawWindow() {}
  virtual void BeforeDrawHeader() {}
  virtual void AfterDrawHeader() {}
  virtual void DrawContents() = 0;
  virtual void CloseWindow() = 0;

  bool Has(DebugWindowOptions option) const { return Base::HasFlag(_windowOptions, option); }
  void SetName(std::string name) { _name = std::move(name); }

  // It comes to the front, and gets the keys, when it is next drawn.
  void RequestFocus() { _wantsFocus = true; }

  // The side of the resize corner, which the contents keep clear of. 0 when there is none.
  float ResizeCornerSize() const;

 private:
  void LayOut();
  void KeepOnScreen();
  void DrawHeader();
  void DrawLayoutCloseButton();
  void DrawHandles(Engine::GuiWindow& window);
  void ResizeToPointer();

  int _id;
  std::string _name;
  Engine::Rect _position;
  DebugWindowOptions _windowOptions;
  Engine::GuiSizeLimits _limits;
  Engine::Vector2 _screen;  // In source units, when it was last laid out.
  bool _isResizing = false;
  bool _wantsFocus = false;
};

}  // namespace Vell::Debugging::Menu::ImGui
