#pragma once

#include "debugmenu/host/debug_menu_system.h"
#include "platform/engine/input.h"
#include "platform/gui/gui.h"

namespace Vell::Debugging::Menu::ImGui {

// Converts between source units, in which the menu is laid out, and pixels.
class ImGuiDebugMenuScaler {
 public:
  // Pixels for each source unit. Only the heights count.
  static float GetGuiScale() {
    return Engine::Screen::Height() / DebugMenuSystem::Config().SourceScreenSize.Y;
  }

  // Makes the GUI's units source units, for the rest of the frame.
  static void ScaleGui() { Engine::Gui::SetScale(GetGuiScale()); }

  static Engine::Vector2 ConvertToSourceCoords(Engine::Vector2 pixels) {
    return {pixels.X / GetGuiScale(), pixels.Y / GetGuiScale()};
  }

  static Engine::Vector2 ScreenSizeInSourceUnits() {
    return ConvertToSourceCoords({static_cast<float>(Engine::Screen::Width()),
                                  static_cast<float>(Engine::Screen::Height())});
  }

  static Engine::Vector2 ConvertToScreenCoords(Engine::Vector2 units) {
    return units * GetGuiScale();
  }
};

}  // namespace Vell::Debugging::Menu::ImGui
