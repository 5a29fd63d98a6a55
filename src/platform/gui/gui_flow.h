#pragma once

#include <vector>

#include "platform/engine/geometry.h"

struct ImRect;

namespace Engine {

// For the immediate-mode GUI itself: places the controls of the open window in rows and columns,
// numbers them, and measures how large the window has to be. Lengths are in pixels.
class GuiFlow {
 public:
  enum class Group { Column, Row, Scrolled };

  bool IsInWindow() const { return !_groups.empty(); }
  int WindowId() const { return _windowId; }

  void BeginWindow(int id);

  // Returns the size that the controls need, those that stretch or scroll aside.
  Vector2 EndWindow();

  void Push(Group kind) { _groups.push_back({kind}); }
  void Pop() { _groups.pop_back(); }
  bool IsInRow() const { return _groups.back().Kind == Group::Row; }

  // Moves the cursor to where the next control or group goes, and returns the room that is left
  // there.
  Vector2 Advance();

  // Counts a control that has been placed.
  void Measure(const ImRect& bounds, bool isStretched);

  // The next control's identity. Controls of different kinds never share one, so that a press or an
  // edit that is under way cannot pass to another kind when the window's contents change.
  unsigned NextId(int kind);

  // For controls that are left out: how many identities have been given, and passing over some.
  int ControlCount() const { return _controlCount; }
  void SkipControls(int count) { _controlCount += count; }

 private:
  struct Level {
    Group Kind = Group::Column;
    bool IsEmpty = true;
  };

  std::vector<Level> _groups;
  int _windowId = 0;
  int _controlCount = 0;
  Vector2 _needed;
  float _stretchedInRow = 0;
};

}  // namespace Engine
