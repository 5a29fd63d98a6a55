#include "debugmenu/host/debug_menu_state_controller.h"

#include "debugmenu/host/debug_menu_system.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_node.h"
#include "platform/gui/gui.h"

namespace Vell::Debugging::Menu {

void DebugMenuStateController::OnCreate() { _debugMenuView = Node().GetComponent<DebugMenuView>(); }

void DebugMenuStateController::OnUpdate() {
  if (!Engine::IsAlive(_debugMenuView)) return;
  const bool isRightClick = Engine::Application::IsEditor() &&
                            Engine::Input::GetMouseButtonDown(Engine::MouseButton::Secondary);
  if (isRightClick || _debugSwipeTracker.TrackSwipe() ||
      MultiTouchDebugTracker::TrackMultiTouch() || IsDebugKeyPressed()) {
    _debugMenuView->SetIsMainMenuOpen(!_debugMenuView->IsMainMenuOpen());
  }
}

bool DebugMenuStateController::IsDebugKeyPressed() {
  const DebugConfig& config = DebugMenuSystem::Config();
  // A letter that is typed into a field must not close the window around it.
  return config.DebugMenuKeyToggle && Engine::Input::GetKeyDown(config.DebugMenuToggleKey) &&
         !Engine::Gui::IsEditingText();
}

}  // namespace Vell::Debugging::Menu
