#pragma once

#include "platform/gui/gui_style.h"

// The containers of the immediate-mode GUI. Each takes the controls that are drawn while it exists,
// so an error that is thrown among them leaves the GUI sound.
namespace Engine {

class GuiScope {
 public:
  GuiScope(const GuiScope&) = delete;
  GuiScope& operator=(const GuiScope&) = delete;

 protected:
  GuiScope() = default;
  ~GuiScope() = default;
};

struct GuiSizeLimits {
  Vector2 Min;
  Vector2 Max;

  // The maximum holds where the two conflict.
  Vector2 Clamp(Vector2 size) const;
};

// A window, whose controls form a column. It lies over the others once it is pressed. Windows do
// not nest: opening a second raises an InvalidOperationError.
class GuiWindow : GuiScope {
 public:
  // It grows beyond `bounds` to hold what it held in the last frame, within the limits.
  GuiWindow(int id, Rect bounds, const GuiStyle& style, const GuiSizeLimits& limits);
  ~GuiWindow();

  // Where it is, or has been dragged to.
  Rect Bounds() const { return _bounds; }

  // Brings it to the front and gives it the keys: the arrows choose a control, Return works it.
  void Focus();

  // Whether a press that began in a region of the window is still held, wherever the pointer is
  // now. A control that was drawn there earlier takes the press first.
  bool IsHeld(Rect region);

  // Moves the window with the pointer while the region is held.
  void DragBy(Rect region);

 private:
  Rect _bounds;
};

// Lays its controls side by side.
class GuiRow : GuiScope {
 public:
  GuiRow();
  ~GuiRow();
};

// Lays its controls one below the other.
class GuiColumn : GuiScope {
 public:
  GuiColumn();
  ~GuiColumn();
};

// A column that takes the rest of its window. It scrolls by its bar, the wheel or a drag, and keeps
// its offset from frame to frame.
class GuiScrollView : GuiScope {
 public:
  // It keeps clear of a square of this size in the window's bottom-right corner.
  explicit GuiScrollView(float cornerSize = 0);
  ~GuiScrollView();

 private:
  unsigned _id;
  Rect _bar;  // In pixels.
};

}  // namespace Engine
