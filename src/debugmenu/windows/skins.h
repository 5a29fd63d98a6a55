#pragma once

#include "platform/gui/gui_style.h"

namespace Vell::Debugging::Menu::ImGui {

// The styles that all windows share, made from the configuration as it is at their first use.
struct ImGuiDebugMenuSkins {
  static const ImGuiDebugMenuSkins& Get();

  Engine::GuiStyle Button = Engine::GuiSkin::Button;
  Engine::GuiStyle IconButton = Engine::GuiSkin::Button;
  Engine::GuiStyle PathLabel = Engine::GuiSkin::Label;
  Engine::GuiStyle HeaderLabel = Engine::GuiSkin::Label;
  Engine::GuiStyle Window = Engine::GuiSkin::Window;
};

}  // namespace Vell::Debugging::Menu::ImGui
