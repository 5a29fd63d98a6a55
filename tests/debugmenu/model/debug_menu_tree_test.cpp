#include "debugmenu/model/debug_menu_tree.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

#include "debugmenu/model/debug_menu_view_model.h"

namespace Vell::Debugging::Menu {
namespace {

using ::testing::ElementsAre;

// Every node that can be reached from `node`, with a star if it has a command.
void List(const DebugMenuNode& node, std::set<std::string>& lines) {
  lines.insert(node.ToString() + (node.Data() ? "*" : ""));
  for (const auto& child : node.Children()) List(*child, lines);
}

std::set<std::string> List(const DebugMenuTree& tree) {
  std::set<std::string> lines;
  List(*tree.GetNode("/"), lines);
  return lines;
}

TEST(DebugMenuTree, AfterAnyChangeItIsTheTreeThatAFreshBuildGives) {
  const char* paths[] = {"/",   "a",     "a/b", "a/b/c", "a/b/c/d", "a/b/e",
                         "a/f", "a///b", "g/h", "a/ /b", "a /b"};
  DebugMenu menu;
  const DebugMenuTree tree(menu);
  std::minstd_rand random(1);
  for (int step = 0; step < 2000; ++step) {
    const char* path = paths[random() % std::size(paths)];
    random() % 3 == 0 ? menu.RegisterOption(path, [] {}) : menu.UnregisterOption(path);
    ASSERT_EQ(List(tree), List(DebugMenuTree(menu))) << "step " << step << ": " << path;
  }
}

TEST(DebugMenuTree, AnEntryThatIsNotRenderedMakesNoNodeAndReplacesNone) {
  DebugMenu menu;
  DebugMenuTree tree(menu);
  int rebuilds = 0;
  tree.OnNodesRebuilt().Subscribe([&] { ++rebuilds; });
  const auto hidden = DebugMenuCommandOption::IsRenderedOnScreen();

  menu.RegisterOption("a/shown", [] {}, {{DebugMenuCommandOptionType::IsRenderedOnScreen, {}}});
  const DebugMenuCommandPtr first = menu.GetDebugMenuCommand("a/shown");
  for (const char* path : {"a/shown", "hidden", "a"}) menu.RegisterOption(path, [] {}, {hidden});
  menu.UnregisterOption("a");

  EXPECT_THAT(List(tree), ElementsAre("/", "/a", "/a/shown*"));
  EXPECT_EQ(tree.GetNode("a/shown")->Data(), first);
  EXPECT_EQ(rebuilds, 5);
}

TEST(DebugMenuViewModel, NavigatesAndRaisesOnlyOnChange) {
  DebugMenu menu;
  menu.RegisterOption("a/b/c", [] {});
  DebugMenuViewModel model(std::make_shared<DebugMenuTree>(menu), "a");
  std::vector<std::string> heard;
  model.OnCurrentPathChanged().Subscribe([&](const auto& to) { heard.push_back(to.ToString()); });
  model.OnOpenStatusChanged().Subscribe(
      [&](bool open) { heard.push_back(open ? "open" : "shut"); });

  EXPECT_FALSE(model.CanGoBack());
  for (const bool isOpen : {false, true, true}) model.SetIsOpen(isOpen);
  for (const char* path : {"/a", "a/b", "/a/b"}) model.SetCurrentPath(path);
  EXPECT_TRUE(model.CanGoBack());
  for (int i = 0; i < 3; ++i) model.GoBack();
  model.SetCurrentPath("gone");
  EXPECT_FALSE(model.CanGoBack());
  model.GoBack();
  model.ResetToRoot();
  EXPECT_THAT(heard, ElementsAre("open", "/a/b", "/a", "/", "/gone", "/a"));
}

TEST(DebugMenuViewModel, ItAndItsTreeMayBeDestroyedInTheMiddleOfAChange) {
  DebugMenu menu;
  auto model = std::make_unique<DebugMenuViewModel>(std::make_shared<DebugMenuTree>(menu), "/");
  model->OnRebuild().Subscribe([&] { model.reset(); });
  menu.RegisterOption("a", [] {});
  EXPECT_FALSE(model);
  EXPECT_FALSE(DebugMenu::OnDebugOptionAdded().HasSubscribers());
}

}  // namespace
}  // namespace Vell::Debugging::Menu
