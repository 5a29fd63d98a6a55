/*
 * Builds the menu's shared styles once, on top of the engine skin's defaults, and hands out the
 * same object from then on.
 */
#include "debugmenu/windows/skins.h"

#include "debugmenu/host/debug_menu_system.h"

namespace Vell::Debugging::Menu::ImGui {
namespace {

ImGuiDebugMenuSkins MakeSkins(const DebugConfig& config) {
  using Engine::TextAnchor;
  ImGuiDebugMenuSkins skins;
  skins.Button.Alignment = TextAnchor::MiddleLeft;
  skins.Button.FixedHeight = config.FixedButtonHeight;

  skins.IconButton.Padding = {3, 3};
  skins.IconButton.Alignment = TextAnchor::MiddleLeft;

  skins.PathLabel.Padding = {};
  skins.PathLabel.FontSize = 8;
  skins.PathLabel.TextColor = Engine::GuiSkin::Accent;
  skins.PathLabel.WordWrap = false;

  skins.HeaderLabel.Alignment = TextAnchor::MiddleCenter;
  skins.HeaderLabel.FontSize = 16;
  skins.HeaderLabel.WordWrap = false;

  skins.Window.Padding = {};
  return skins;
}

}  // namespace

const ImGuiDebugMenuSkins& ImGuiDebugMenuSkins::Get() {
  // Initialised by the first call only. A button height changed in the configuration later has no
  // effect here, unlike the pin button's size, which DrawRow() reads at each draw.
  static const ImGuiDebugMenuSkins skins = MakeSkins(DebugMenuSystem::Config());
  return skins;
}

}  // namespace Vell::Debugging::Menu::ImGui
