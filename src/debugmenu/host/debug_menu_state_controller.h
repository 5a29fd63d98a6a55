#pragma once

#include <memory>

#include "debugmenu/host/debug_menu_view.h"
#include "debugmenu/host/gestures.h"
#include "platform/engine/component.h"

namespace Vell::Debugging::Menu {

// Opens and closes the main window of the DebugMenuView on its node: on a swipe, on a right click
// in the editor and, where the configuration allows, on three fingers or a key.
class DebugMenuStateController final : public Engine::Component {
 private:
  void OnCreate() override;
  void OnUpdate() override;

  static bool IsDebugKeyPressed();

  std::shared_ptr<DebugMenuView> _debugMenuView;
  DebugSwipeTracker _debugSwipeTracker;
};

}  // namespace Vell::Debugging::Menu
