#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/host/debug_menu_view.h"
#include "debugmenu/model/debug_menu.h"
#include "platform/engine/scene_node.h"
#include "support/console_capture.h"
#include "support/gui_user.h"

namespace Vell::Debugging::Menu {

using Engine::Rect;
using Engine::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Option = DebugMenuCommandOption;

// The engine, a user and the means to start a host. The screen is 540 by 960 pixels, and a source
// unit is 1.5 of them.
class MenuTest : public ::testing::Test {
 protected:
  // Window ids, in a test that starts one host with nothing stored.
  static constexpr int Main = 10000;
  static constexpr int Pinned = 10001;
  static constexpr int Recent = 50000;

  // No error may go unnoticed, though the frame loop only reports them.
  void TearDown() override;

  void StartHost();
  void OpenMenu();

  static std::shared_ptr<Engine::SceneNode> HostNode();
  static DebugMenuSystem& Host();
  static DebugMenuView& View();

  // A place in source units, in the coordinates of Input.
  static Vector2 At(float x, float y);

  // The rectangle that the named backing covers, in source units.
  static Rect Backing(std::string_view name);

  DebugMenu& _menu = DebugMenu::Instance();
  Testing::ConsoleCapture _console;
  std::size_t _expectedErrors = 0;
  Testing::TestApp _app;
  Testing::GuiUser _user{_app};
};

}  // namespace Vell::Debugging::Menu

namespace Engine {

void PrintTo(const Rect& rect, std::ostream* out);

}  // namespace Engine
