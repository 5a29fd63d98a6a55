/*
 * Drives a command registry through registrations and removals and checks that the node tree on
 * top of it follows. The List helpers flatten a tree into a set of strings, so that a tree kept up
 * to date step by step can be compared with one built afresh from the same registry. Further tests
 * cover paths that share a node, entries kept off the screen, and the view model that moves
 * through the tree and raises events.
 */
#include "debugmenu/model/debug_menu_tree.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

#include "debugmenu/model/debug_menu_view_model.h"

namespace Vell::Debugging::Menu {
namespace {

using ::testing::ElementsAre;

// Every node that can be reached from `node`, with a star if it has a command. A node that is not
// the registry's entry at its path, is not found at its own path, or is listed by a node that is
// not its parent is marked.
void List(const DebugMenu& menu, const DebugMenuTree& tree, const DebugMenuNode& node,
          std::set<std::string>& lines) {
  std::string line = node.ToString();
  // The lookup uses the command's own path and not the node's, since the two may differ: the
  // command of "a///b" sits on the node "/a/b" but has its own key in the registry.
  if (node.Data())
    line += menu.GetDebugMenuCommand(node.Data()->Path()) == node.Data() ? "*" : "*!";
  // Compares addresses, so an outdated node whose path is still right gets marked as well.
  if (tree.GetNode(node.Path()).get() != &node) line += " not found at its path";
  lines.insert(line);
  for (const auto& child : node.Children()) {
    if (child->Parent().get() != &node) lines.insert(child->ToString() + " has another parent");
    List(menu, tree, *child, lines);
  }
}

std::set<std::string> List(const DebugMenu& menu, const DebugMenuTree& tree) {
  std::set<std::string> lines;
  // The root is dereferenced unchecked, which relies on the tree having one even when nothing is
  // registered.
  List(menu, tree, *tree.GetNode("/"), lines);
  return lines;
}

TEST(DebugMenuTree, AfterAnyChangeItIsTheTreeThatAFreshBuildGives) {
  // Among them paths that share a node ("a///b", "a/b ///" and "a/b"), that end in a blank before a
  // separator, and that normalising again would change ("///a", "a///", "a ///").
  const char* paths[] = {"/",        "a",          "a/b",         "a/b/c",
                         "a/b/c/d",  "a/b/e",      "a/f",         "a///b",
                         "/a//b",    "g/h",        "a/ /b",       "a /b",
                         "a/b /",    "a/b\t/",     "a/b\u3000/",  "a/\u00a0/",
                         "a / / ",   "a/\u00a0/b", "a//b//c/",    "g/h /\u00a0/",
                         "g /h",     "///a",       "a///",        "a ///",
                         "a/b ///",  "a/b\t///",   "a/\u00a0///", "a/\u00a0 /b///",
                         "g/ /h///", "/////"};
  DebugMenu menu;
  const DebugMenuTree tree(menu);
  // The fixed seed makes a failing step come back under the same number on each run.
  std::minstd_rand random(1);
  for (int step = 0; step < 4000; ++step) {
    const char* path = paths[random() % std::size(paths)];
    // Two steps in three remove, so many removals name a path that is not registered, and the tree
    // stays sparse enough for nodes to come and go.
    random() % 3 == 0 ? menu.RegisterOption(path, [] {}) : menu.UnregisterOption(path);
    ASSERT_EQ(List(menu, tree), List(menu, DebugMenuTree(menu))) << "step " << step << ": " << path;
  }
  // Includes paths that are not registered at this point. No parent node may outlast the last
  // entry below it.
  for (const char* path : paths) menu.UnregisterOption(path);
  EXPECT_THAT(List(menu, tree), ElementsAre("/"));
}

// Pressing an entry whose owner is gone would use what the owner freed.
TEST(DebugMenuTree, UnregisteringAPathThatEndsInABlankTakesItsCommandAway) {
  for (const char* path : {"Cheats/Gold /", "Cheats/Gold\t/", "Cheats/Gold\u3000/",
                           "Cheats/Gold\u00a0/", "Cheats/Gold ///"}) {
    DebugMenu menu;
    const DebugMenuTree tree(menu);
    auto gold = std::make_unique<int>(0);
    // The handler holds a plain pointer to the int, so it must not run once gold has been reset.
    menu.RegisterOption(path, [gold = gold.get()] { ++*gold; });
    ASSERT_NE(tree.GetNode("Cheats/Gold"), nullptr) << path;
    // Most of these spellings normalise to "/Cheats/Gold". "Cheats/Gold ///" keeps a separator and
    // becomes "/Cheats/Gold /", yet its components lead to the same node.
    EXPECT_EQ(tree.GetNode("Cheats/Gold")->Data(), menu.GetDebugMenuCommand(path)) << path;
    menu.UnregisterOption(path);
    gold.reset();

    const auto node = tree.GetNode("Cheats/Gold");
    // What the menu would do when the entry is pressed.
    if (node && node->Data())
      node->Data()->CommandHandler()->Handle(SimpleActionCommand::Default());
    EXPECT_EQ(node, nullptr) << path;
    EXPECT_THAT(List(menu, tree), ElementsAre("/")) << path;
  }
}

TEST(DebugMenuTree, RemovingTheShownOneOfTwoPathsOnANodeBringsBackTheOther) {
  const std::pair<const char*, const char*> pairs[] = {{"Cheats/Gold", "Cheats///Gold"},
                                                       {"Cheats/Gold", "Cheats/Gold///"},
                                                       {"Cheats/Gold", "Cheats/Gold ///"},
                                                       {"Cheats/Gold", "Cheats/Gold\u00a0///"},
                                                       {"Cheats/Gold\u3000///", "Cheats///Gold"}};
  for (const auto& [first, second] : pairs) {
    for (const bool secondFirst : {false, true}) {
      // The path registered last is the one that the node shows. With secondFirst false,
      // "Cheats/Gold" goes in first and "Cheats///Gold" is shown; the other round swaps them.
      const char* const shown = secondFirst ? first : second;
      const char* const other = secondFirst ? second : first;
      DebugMenu menu;
      const DebugMenuTree tree(menu);
      menu.RegisterOption(other, [] {});
      menu.RegisterOption(shown, [] {});
      // The two spellings must be separate entries in the registry, or removing one would take
      // both and the checks below would prove nothing.
      ASSERT_NE(menu.GetDebugMenuCommand(shown), menu.GetDebugMenuCommand(other)) << shown;
      EXPECT_EQ(tree.GetNode("Cheats/Gold")->Data(), menu.GetDebugMenuCommand(shown)) << shown;
      menu.UnregisterOption(shown);
      ASSERT_NE(tree.GetNode("Cheats/Gold"), nullptr) << shown;
      EXPECT_EQ(tree.GetNode("Cheats/Gold")->Data(), menu.GetDebugMenuCommand(other)) << other;
      menu.UnregisterOption(other);
      EXPECT_THAT(List(menu, tree), ElementsAre("/")) << other;
    }
  }
}

TEST(DebugMenuTree, AnEntryThatIsNotRenderedMakesNoNodeAndReplacesNone) {
  DebugMenu menu;
  DebugMenuTree tree(menu);
  int rebuilds = 0;
  tree.OnNodesRebuilt().Subscribe([&] { ++rebuilds; });
  const auto hidden = DebugMenuCommandOption::IsRenderedOnScreen();

  // The option without a value leaves the entry visible, unlike the ready-made one in `hidden`.
  menu.RegisterOption("a/shown", [] {}, {{DebugMenuCommandOptionType::IsRenderedOnScreen, {}}});
  const DebugMenuCommandPtr first = menu.GetDebugMenuCommand("a/shown");
  // The first path replaces the registry's entry of a shown node, the second has no node, and the
  // third falls on a node that exists only as a parent.
  for (const char* path : {"a/shown", "hidden", "a"}) menu.RegisterOption(path, [] {}, {hidden});
  menu.UnregisterOption("a");

  // The node keeps the command that it had, which the registry no longer holds.
  EXPECT_THAT(List(menu, tree), ElementsAre("/", "/a", "/a/shown*!"));
  EXPECT_EQ(tree.GetNode("a/shown")->Data(), first);
  // Four registrations and one removal make five, so changes that leave the nodes as they were
  // raise the event too.
  EXPECT_EQ(rebuilds, 5);
}

TEST(DebugMenuViewModel, NavigatesAndRaisesOnlyOnChange) {
  DebugMenu menu;
  menu.RegisterOption("a/b/c", [] {});
  DebugMenuViewModel model(std::make_shared<DebugMenuTree>(menu), "a");
  std::vector<std::string> heard;
  // Both handlers write to one list, which also checks the order between the two kinds of event.
  model.OnCurrentPathChanged().Subscribe([&](const auto& to) { heard.push_back(to.ToString()); });
  model.OnOpenStatusChanged().Subscribe(
      [&](bool open) { heard.push_back(open ? "open" : "shut"); });

  EXPECT_FALSE(model.CanGoBack());
  // The model starts shut, so only the first true is a change.
  for (const bool isOpen : {false, true, true}) model.SetIsOpen(isOpen);
  // "/a" is the path the model started at, and "a/b" and "/a/b" are the same path, so one event
  // comes from the three.
  for (const char* path : {"/a", "a/b", "/a/b"}) model.SetCurrentPath(path);
  EXPECT_TRUE(model.CanGoBack());
  // Goes from "/a/b" to "/a" and on to "/", past the path that the model started at. The third
  // call has nowhere to go and raises nothing.
  for (int i = 0; i < 3; ++i) model.GoBack();
  // A path without a node can be made current, but GoBack does not leave it. ResetToRoot returns
  // to the starting path "/a", not to "/".
  model.SetCurrentPath("gone");
  EXPECT_FALSE(model.CanGoBack());
  model.GoBack();
  model.ResetToRoot();
  EXPECT_THAT(heard, ElementsAre("open", "/a/b", "/a", "/", "/gone", "/a"));
}

TEST(DebugMenuViewModel, ItAndItsTreeMayBeDestroyedInTheMiddleOfAChange) {
  DebugMenu menu;
  auto model = std::make_unique<DebugMenuViewModel>(std::make_shared<DebugMenuTree>(menu), "/");
  // Destroys the model and its tree while the registration that caused the rebuild is still
  // running further up the stack.
  model->OnRebuild().Subscribe([&] { model.reset(); });
  menu.RegisterOption("a", [] {});
  EXPECT_FALSE(model);
  // The event is static and shared by all menus, so a subscription left behind would outlive this
  // test.
  EXPECT_FALSE(DebugMenu::OnDebugOptionAdded().HasSubscribers());
}

}  // namespace
}  // namespace Vell::Debugging::Menu
