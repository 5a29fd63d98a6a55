/*
 * The switches are defined ahead of the include so that the macros make their calls. Passing a
 * configuration only stores it; the call without arguments creates the host node.
 */
#define VELL_DEBUGMENU_CORE
#define VELL_DEBUGMENU_OMBRA

#include "debugmenu/menu_fixture.h"

namespace Vell::Debugging::Menu {
namespace {

TEST_F(MenuTest, WithTheSwitchesCallsAreMadeAndAConfigurationAloneCreatesNothing) {
  VELL_DEBUG_MENU(RegisterOption<int>("A", [](int) {}, {Option::Min(0), Option::Max(1)}));
  EXPECT_TRUE(_menu.GetDebugMenuCommand("A"));

  VELL_DEBUG_MENU_CREATE({.RecentSize = 3});
  EXPECT_EQ(DebugMenuSystem::Config().RecentSize, 3);
  EXPECT_FALSE(HostNode());
  VELL_DEBUG_MENU_CREATE();
  EXPECT_TRUE(HostNode());
}

}  // namespace
}  // namespace Vell::Debugging::Menu
