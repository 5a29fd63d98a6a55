/*
 * Without the switches the macros drop their arguments unevaluated: the counter inside them stays
 * at 0, no entry reaches the registry and no host node appears in the scene.
 */
#include <gtest/gtest.h>

#include "debugmenu/host/debug_menu_system.h"
#include "debugmenu/model/debug_menu.h"
#include "platform/engine/scene.h"

namespace Vell::Debugging::Menu {
namespace {

TEST(DebugMenuSwitches, WithoutThemCallsVanishWithTheirArguments) {
  int evaluated = 0;
  VELL_DEBUG_MENU(RegisterOption<int>((++evaluated, "A"), [](int) {}));
  VELL_DEBUG_MENU_CREATE((++evaluated, DebugConfig()));
  VELL_DEBUG_MENU_CREATE();
  EXPECT_EQ(evaluated, 0);
  EXPECT_TRUE(DebugMenu::Instance().Entries().empty());
  EXPECT_FALSE(Engine::Scene::FindNode("DebugMenuSystem"));
}

}  // namespace
}  // namespace Vell::Debugging::Menu
