#pragma once

#include <limits>
#include <memory>

#include "debugmenu/model/debug_menu_view_model.h"
#include "platform/base/enum_names.h"
#include "platform/engine/geometry.h"

namespace Vell::Debugging::Menu {

enum class DebugWindowOptions {
  None = 1,
  Draggable = 2,
  Resizeable = 4,
  AllowStickyCreation = 8,        // Each entry has a pin button.
  CloseOnAction = 16,             // It closes once a command has run.
  OptionsExpandedByDefault = 32,  // Labels start expanded.
  CloseOnOutOfBounds = 64,        // A pinned window is removed when let go off the right edge.
  DrawCloseButton = 128,
  All = std::numeric_limits<int>::max(),
};
TIDEWELL_FLAGS(DebugWindowOptions, None, Draggable, Resizeable, AllowStickyCreation, CloseOnAction,
               OptionsExpandedByDefault, CloseOnOutOfBounds, DrawCloseButton, All)

inline constexpr DebugWindowOptions StickyWindowOptions =
    DebugWindowOptions::Draggable | DebugWindowOptions::Resizeable |
    DebugWindowOptions::OptionsExpandedByDefault | DebugWindowOptions::CloseOnOutOfBounds;

// What the host knows of a window, however it is drawn.
class IDebugMenuWindow {
 public:
  virtual ~IDebugMenuWindow() = default;

  virtual const PathString& RootPath() const = 0;

  // In source units, from the top-left corner.
  virtual Engine::Rect Bounds() const = 0;

  // Removes its scene nodes.
  virtual void Destroy() = 0;
};

class IDebugMenuWindowFactory {
 public:
  virtual ~IDebugMenuWindowFactory() = default;

  virtual std::shared_ptr<IDebugMenuWindow> CreateDebugMenuWindow(
      std::shared_ptr<DebugMenuViewModel> model, DebugWindowOptions windowOptions,
      Engine::Rect bounds) = 0;
};

}  // namespace Vell::Debugging::Menu
