#pragma once

#include "platform/engine/geometry.h"
#include "platform/engine/input.h"
#include "platform/gui/gui_style.h"

namespace Vell::Debugging::Menu {

// The sizes, colours, thresholds and keys of the menu. Lengths are in source units.
struct DebugConfig {
  // The menu is scaled so that this height, which must be positive, fills the screen.
  Engine::Vector2 SourceScreenSize = {480, 640};
  // The part of the screen's width that a swipe has to cross.
  float SwipeThreshold = 0.3f;
  // Whether lifting three fingers at once opens and closes the menu.
  bool SupportMultitouch = false;
  // Where the top-left corner of a newly pinned window may fall.
  Engine::Rect StickySpawnRect = {0, 200, 200, 300};
  // For a window that is given no size.
  Engine::Rect DefaultPosition = {20, 20, 200, 200};
  Engine::Rect BackButtonRect = {5, 5, 40, 25};
  Engine::Color DisabledBoxColor = {0, 0, 0, 0.3f};
  int ResizeButtonSize = 20;
  int MoveIconSize = 20;
  int DragAreaHeight = 25;
  int CloseButtonWidth = 40;
  int CloseButtonHeight = 25;
  int FixedButtonHeight = 20;
  int FixedButtonWidth = 20;
  int HeaderTextSize = 16;
  int PathFontSize = 14;
  // Whether the recent window shows only the last RecentPathDepth components of a path.
  bool EnableRecentTruncation = true;
  int RecentPathDepth = 2;
  // The recent list holds one entry more than this.
  int RecentSize = 10;
  int RecentWidth = 150;
  // Whether DebugMenuToggleKey opens and closes the menu.
  bool DebugMenuKeyToggle = false;
  Engine::KeyCode DebugMenuToggleKey = Engine::KeyCode::Q;
  Engine::Rect MainMenuBounds = {3, 3, 250, 300};

  // The style of the square buttons in a window's header.
  Engine::GuiStyle IconButtonSkin() const {
    Engine::GuiStyle style = Engine::GuiSkin::Button;
    style.Padding = {3, 3};
    style.FixedWidth = style.FixedHeight = CloseButtonHeight;
    style.Alignment = Engine::TextAnchor::MiddleCenter;
    return style;
  }
};

}  // namespace Vell::Debugging::Menu
