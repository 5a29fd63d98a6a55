#pragma once

#include <algorithm>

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

// What an item of a list took when it was last drawn. Its owner keeps it with the item.
struct GuiListItemExtent {
  float Room = -1;      // The width that it was drawn in; below 0 until it has been drawn.
  Vector2 Reach;        // From where it begins to the farthest that its controls went.
  Vector2 Advance;      // From where it begins to where the cursor was left.
  Vector2 LastLineEnd;  // From where it begins to the end of its last line, and that line's size.
  Vector2 LastLine;
  int Controls = 0;
  bool HeldFocus = false;  // Whether one of its controls had the keys or a press.
};

// A long list in a scroll view's column, one item after the other. Out of sight an item's controls
// are left out: it takes the room and the identities that they took when they were last drawn, so
// that the list shows and scrolls as if they had been drawn. An item is drawn whenever that is not
// known: the first time, in another width, while it holds the keys or a press, and while the keys
// look for the next control.
class GuiList : GuiScope {
 public:
  GuiList();
  ~GuiList();

  // Draws each item that shows with `draw(item)`, and passes over the others. `extentOf(item)`
  // gives the item's extent, which its owner keeps from frame to frame, or null to leave the item
  // out altogether.
  template <class Items, class ExtentOf, class Draw>
  void DrawEach(const Items& items, ExtentOf extentOf, Draw draw) {
    float top = CursorTop();
    // Those passed over since the last one drawn, kept apart so that they can stay in registers.
    Vector2 move;
    Vector2 reach;
    int controls = 0;
    const GuiListItemExtent* last = nullptr;
    for (const auto& item : items) {
      GuiListItemExtent* extent = extentOf(item);
      if (!extent) continue;
      if (IsOutOfSight(*extent, top + move.Y)) {
        reach = {std::max(reach.X, move.X + extent->Reach.X),
                 std::max(reach.Y, move.Y + extent->Reach.Y)};
        move = move + extent->Advance;
        controls += extent->Controls;
        last = extent;
        continue;
      }
      if (last) PassOver({move, reach, controls, last});
      move = reach = {};
      controls = 0;
      last = nullptr;
      BeginItem(*extent);
      draw(item);
      EndItem();
      top = CursorTop();
    }
    if (last) PassOver({move, reach, controls, last});
  }

 private:
  // Items passed over, one after the other.
  struct Passed {
    Vector2 Move;   // The cursor's, over them.
    Vector2 Reach;  // Relative to where they begin.
    int Controls;
    const GuiListItemExtent* Last;
  };

  bool IsOutOfSight(const GuiListItemExtent& extent, float top) const {
    return !_drawsAll && !extent.HeldFocus && extent.Room == _room &&
           (top + extent.Reach.Y < _top || top > _bottom);
  }
  float CursorTop() const;
  // Moves the cursor over them as drawing them moved it.
  void PassOver(const Passed& passed);
  void BeginItem(GuiListItemExtent& extent);
  void EndItem();

  float _room = 0;
  float _top = 0;  // What shows of the view.
  float _bottom = 0;
  bool _drawsAll = false;
  // Of the item being drawn.
  GuiListItemExtent* _item = nullptr;
  Vector2 _start;
  Vector2 _reachBefore;
  int _controlsBefore = 0;
  bool _wasFocusSeen = false;
  unsigned _pressSeen = 0;
};

}  // namespace Engine
