/*
 * Opens the small window behind the R button and checks what it lists, what a click in it runs and
 * where it is placed. Recent commands come either from running them in the main window or from
 * AddRecentCommand, and the results are read by window id or from the rectangle of
 * SubwindowBacking. SetUp leaves the main window open, so a test that wants another parent closes
 * it first.
 */
#include "debugmenu/menu_fixture.h"

namespace Vell::Debugging::Menu {
namespace {

class RecentPathWindow : public MenuTest {
 protected:
  void SetUp() override {
    // Narrow enough for the subwindow to find room beside it.
    DebugMenuSystem::Config().MainMenuBounds = {4, 4, 180, 300};
    OpenMenu();
  }
};

TEST_F(RecentPathWindow, RunsACommandAgainWithItsValueOrShowsItsFolder) {
  std::vector<int> values;
  _menu.RegisterOption<int>("Cheats/Gold", [&](int value) { values.push_back(value); });
  _user.Click("Cheats >");
  _user.Click("Gold");
  _user.Fill("7");
  _user.Click("Apply");
  // The 8 is typed but not applied, so the recent entry has to keep 7, the value of the last run.
  _user.Fill("8");
  _user.Click("<");
  _user.Click("R");
  EXPECT_THAT(_user.Texts(Recent), ElementsAre("Recent Path", "X", "Cheats", "/", "Gold"));

  _user.Click("Gold", Recent);
  EXPECT_THAT(values, ElementsAre(7, 7));
  _user.Click("Cheats", Recent);
  EXPECT_TRUE(_user.Sees("/Cheats", Main));

  _menu.UnregisterOption("Cheats/Gold");
  EXPECT_FALSE(_user.Find("Gold", Recent).IsEnabled);
  _user.Click("Gold", Recent);
  EXPECT_TRUE(_user.Sees("Debug Menu"));

  // The new action negates its value, so -7 shows both that the entry found the new registration
  // and that it still holds the 7.
  _menu.RegisterOption<int>("Cheats/Gold", [&](int value) { values.push_back(-value); });
  _user.Click("Gold", Recent);
  EXPECT_THAT(values, ElementsAre(7, 7, -7)) << "The action that was unregistered never runs.";
}

TEST_F(RecentPathWindow, HidesTheFirstComponentsAndGrowsToHoldItsRows) {
  DebugMenuSystem::Config().SourceScreenSize.Y = 960;
  DebugMenuSystem::AddRecentCommand("/Alpha/Beta/Gamma/Delta");
  _user.Click("R");
  EXPECT_THAT(_user.Texts(Recent),
              ElementsAre("Recent Path", "X", "...", "/", "...", "/", "Gamma", "/", "Delta"));
  DebugMenuSystem::Config().EnableRecentTruncation = false;
  EXPECT_TRUE(_user.Sees("Alpha"));
  EXPECT_TRUE(_user.Find("Delta").IsWhole);
}

TEST_F(RecentPathWindow, FollowsItsParentAndClosesWithIt) {
  _user.Click("R");
  // The parent ends at 4 + 180 = 184, and 184 + 150 = 334 still fits in the width of 360.
  EXPECT_EQ(Backing("SubwindowBacking"), (Rect{184, 4, 150, 300}));
  _user.Drag(_user.Find("icon/resize").Bounds.Center(), At(204, 204));
  EXPECT_EQ(Backing("SubwindowBacking"), (Rect{204, 4, 150, 200}));

  _user.Click("R");
  EXPECT_THAT(_user.Texts(Recent), IsEmpty());
  // The window opened by the second R answers to the next id, not to the first one.
  _user.Click("X", Recent + 1);
  EXPECT_EQ(Backing("SubwindowBacking"), Rect());

  _user.Click("R");
  View().SetIsMainMenuOpen(false);
  View().SetIsMainMenuOpen(true);
  EXPECT_FALSE(_user.Sees("Recent Path"));
}

TEST_F(RecentPathWindow, StaysOnTheScreenAndOffItsParentWhereItCan) {
  View().SetIsMainMenuOpen(false);
  // The screen is 360 by 640 source units.
  const std::pair<Rect, Rect> parentsAndPlaces[] = {{{10, 20, 200, 100}, {210, 20, 150, 100}},
                                                    {{4, 4, 250, 300}, {4, 304, 150, 300}},
                                                    {{240, 20, 140, 100}, {210, 120, 150, 100}},
                                                    {{20, 500, 200, 100}, {20, 400, 150, 100}},
                                                    {{4, 4, 250, 400}, {210, 4, 150, 400}}};
  // In order: beside, as 210 + 150 is just 360; below, as 254 + 150 is too wide; below but pulled
  // left to 360 - 150 = 210; above, as 600 + 100 passes 640; and over the parent, as no side has
  // room.
  for (const auto& [parent, place] : parentsAndPlaces) {
    Host().CreateDebugMenuView("Pinned", parent);
    _user.Click("R");
    EXPECT_EQ(Backing("SubwindowBacking"), place);
    Host().DestroyDebugMenuView("Pinned");
  }

  // This parent leaves exactly 150 units beside it, so any extra width rules that place out.
  Host().CreateDebugMenuView("Pinned", parentsAndPlaces[0].first);
  DebugMenuSystem::AddRecentCommand("/A long folder/A long command");
  _user.Click("R");
  EXPECT_TRUE(_user.Find("A long command").IsWhole) << "It has grown too wide to stay beside.";
}

TEST_F(RecentPathWindow, NeverGrowsPastTheScreen) {
  DebugMenuSystem::AddRecentCommand(
      "/Tools/Show the frame rate counter in the top corner of the screen");
  _user.Click("R");
  const Rect place = Backing("SubwindowBacking");
  EXPECT_GE(place.X, 0);
  EXPECT_LE(place.X + place.Width, 360) << "The screen is 360 source units wide.";
  EXPECT_TRUE(_user.Find("X", Recent).IsWhole);
}

TEST_F(RecentPathWindow, OpensAfterASecondHostHasComeAndGone) {
  const auto other = Engine::SceneNode::Create("Other");
  other->AddComponent<DebugMenuSystem>();
  other->Destroy();
  _user.Click("R");
  EXPECT_TRUE(_user.Sees("Recent Path"));
}

}  // namespace
}  // namespace Vell::Debugging::Menu
