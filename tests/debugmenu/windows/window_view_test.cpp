/*
 * Works the menu window by simulated mouse, touch, wheel and keys, and compares what it draws with
 * what it runs. Commands added through Register append their own path to _ran, so a test can check
 * which ones ran and in what order, while Entries reads the rows that the main window shows.
 * Options registered before or after the menu opens both count, but the order of a row is fixed
 * once it has been listed. Several tests remove options, windows or the host from inside an
 * action, while the window is still handling the click.
 */
#include <set>

#include "debugmenu/menu_fixture.h"
#include "platform/gui/widgets.h"

namespace Vell::Debugging::Menu {
namespace {

using Engine::KeyCode;
using Engine::TouchPhase;

class WindowView : public MenuTest {
 protected:
  void Register(const std::string& path, DebugMenuCommandOptions options = {}) {
    // The action outlives this call, so it holds its own copy of the path.
    _menu.RegisterOption(
        path, [this, path] { _ran.push_back(path); }, std::move(options));
  }

  // The buttons below the header, without the pins.
  std::vector<std::string> Entries() {
    std::vector<std::string> texts = _user.Texts(Main);
    std::erase_if(texts, [](const std::string& text) { return text.starts_with("icon/"); });
    // The first "X" is the close button and the text after it is the current path, so the rows
    // begin two places on. The main window must be open, or there is no "X" to count from.
    return {std::ranges::find(texts, "X") + 2, texts.end()};
  }

  std::vector<std::string> _ran;
};

TEST_F(WindowView, NavigatesAndRunsByMouseTouchAndKeys) {
  OpenMenu();
  EXPECT_THAT(_user.Texts(),
              ElementsAre("<", "R", "Debug Menu", "X", "/", "Unavailable", "icon/resize"));
  Register("Cheats");
  Register("Cheats/Gold");
  Register("Cheats/Win");
  EXPECT_EQ(_user.Find("<").Kind, Engine::GuiControlKind::Box);
  // "Cheats" is both a command and a folder here, and the folder takes the row.
  EXPECT_THAT(Entries(), ElementsAre("Cheats >"));

  _user.Click("Cheats >");
  EXPECT_TRUE(_user.Sees("/Cheats"));
  _user.Click("Gold");
  _user.Tap("Win");
  // The tap left the selection on Win, so one step up reaches Gold.
  _user.Key(KeyCode::UpArrow);
  _user.Key(KeyCode::Return);
  EXPECT_THAT(_ran, ElementsAre("Cheats/Gold", "Cheats/Win", "Cheats/Gold"));

  _user.Tap("<");
  _user.Tap("Cheats >");
  _user.Click("X");
  EXPECT_THAT(_user.Texts(), IsEmpty());
  // The window was closed inside /Cheats, yet it opens again at the root.
  View().SetIsMainMenuOpen(true);
  EXPECT_THAT(Entries(), ElementsAre("Cheats >"));
}

TEST_F(WindowView, CanBeWorkedWithKeysAlone) {
  DebugMenuSystem::Config().DebugMenuKeyToggle = true;
  for (int i = 10; i < 30; ++i) Register(std::to_string(i));
  StartHost();
  _user.Key(KeyCode::Q);
  // There are more presses than the 20 rows, so the selection has to stay on the last one rather
  // than wrap round, and the list has to scroll to keep it in view.
  for (int i = 0; i < 25; ++i) _user.Key(KeyCode::DownArrow);
  _user.Key(KeyCode::RightArrow);
  _user.Key(KeyCode::Space);
  EXPECT_THAT(_ran, ElementsAre("29"));
  EXPECT_TRUE(_user.Find("29").IsWhole);
}

TEST_F(WindowView, APressThatEndsElsewhereOrIsCancelledRunsNothing) {
  Register("Go");
  OpenMenu();
  const Vector2 button = _user.Find("Go").Bounds.Center();
  _user.Drag(button, At(100, 200));
  _user.Finger(TouchPhase::Began, button);
  // The finger is still over the button, so it is the cancelling and not the place that stops the
  // command.
  _user.Finger(TouchPhase::Canceled, button);
  EXPECT_THAT(_ran, IsEmpty());
}

TEST_F(WindowView, ListsBySortOrderThenByPathAndKeepsAnOrderOnceSeen) {
  for (const char* name : {"b", "a", "Z", "five", "minus", "last"}) Register(name);
  // An option that takes a double gets no row at all.
  _menu.RegisterOption<double>("no editor", [](double) {});
  _menu.SetSortOrder("five", 5);
  _menu.SetSortOrder("minus", -1);
  // This equals the order of entries that set none: "a" still sorts by path between "Z" and "b",
  // while "last", one higher, comes after "c". Capitals sort before small letters.
  _menu.SetSortOrder("a", 10000);
  _menu.SetSortOrder("last", 10001);
  OpenMenu();
  // The menu has listed "b" by now, so the -2 comes too late and "b" stays among the unset ones.
  _menu.SetSortOrder("b", -2);
  Register("c");
  EXPECT_THAT(Entries(), ElementsAre("minus", "five", "Z", "a", "b", "c", "last"));
}

TEST_F(WindowView, LabelsMayRepeatChangeAndHoldAnything) {
  std::string suffix = " ";
  Register("100%s##x");
  Register("A", {Option::DynamicLabel([&] { return suffix; })});
  Register("A: 金币");
  OpenMenu();
  EXPECT_THAT(Entries(), ElementsAre("100%s##x", "A", "A: 金币"));

  // The label changes between press and release, and the release must still count as a click on
  // the same row.
  _user.Press(_user.Find("A").Bounds.Center());
  suffix = "金币";
  _user.Release();
  // Two rows now read the same. Index 1 picks the second, which is the command registered under
  // that very name.
  _user.Click("A: 金币", Main, 1);
  _user.Click("100%s##x");
  EXPECT_THAT(_ran, ElementsAre("A", "A: 金币", "100%s##x"));
}

TEST_F(WindowView, ALongListScrollsByWheelDragAndBarAndStaysOffTheCorner) {
  for (int i = 10; i < 60; ++i) Register(std::to_string(i));
  OpenMenu();
  EXPECT_EQ(Entries().front(), "10");
  const Rect first = _user.Find("10").Bounds;
  EXPECT_LE(first.X + first.Width, _user.Find("icon/resize").Bounds.X);

  // Dragging row 18 to where row 10 was scrolls by eight rows. It must not run the row under the
  // finger, which the last check of _ran confirms.
  _user.Swipe(_user.Find("18").Bounds.Center(), first.Center());
  EXPECT_EQ(Entries().front(), "18");
  _user.MoveTo(first.Center());
  Engine::Input::Queue(Engine::ScrollEvent{{0, 50}});
  EXPECT_EQ(Entries().front(), "10");
  // This x lies on the scroll bar, so the drag moves the list to its end.
  _user.Drag(At(244, 60), At(244, 400));
  EXPECT_EQ(Entries().back(), "59");
  _user.Tap("59");
  EXPECT_THAT(_ran, ElementsAre("59"));
}

// Only the rows that show are drawn, so a folder of thousands costs what one screenful does; the
// others show as they are scrolled to, by the bar or by the keys.
TEST_F(WindowView, ALongListDrawsOnlyTheRowsThatShow) {
  DebugMenuSystem::Config().DebugMenuKeyToggle = true;
  // A row's label is read whenever it is drawn.
  std::vector<std::string> read;
  for (int i = 100; i < 400; ++i) {
    const std::string name = std::to_string(i);
    Register(name, {Option::DynamicLabel([&read, name] {
               read.push_back(name);
               return std::string();
             })});
  }
  StartHost();
  _user.Key(KeyCode::Q);
  // A run of rows, each whole but the first and the last, which the window's edges may cut, and
  // only those are drawn.
  const auto expectShownFrom = [&](int first) {
    // Clearing here leaves in the list just the labels read while Entries draws. They are compared
    // as sets because a row may be read more than once.
    read.clear();
    const std::vector<std::string> shown = Entries();
    EXPECT_EQ(std::set(read.begin(), read.end()), std::set(shown.begin(), shown.end()));
    // Without a lower bound an empty list would pass the loop below unnoticed.
    ASSERT_GT(shown.size(), 10);
    EXPECT_LT(shown.size(), 60);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i], std::to_string(first + i));
      if (i > 0 && i + 1 < shown.size()) {
        EXPECT_TRUE(_user.Find(shown[i]).IsWhole) << shown[i];
      }
    }
  };
  expectShownFrom(100);

  _user.Drag(At(244, 60), At(244, 400));
  EXPECT_EQ(Entries().back(), "399");
  expectShownFrom(std::stoi(Entries().front()));
  _user.MoveTo(_user.Find("399").Bounds.Center());
  // Far more than the length of the list, so the scrolling has to stop at the first row.
  Engine::Input::Queue(Engine::ScrollEvent{{0, 100'000}});
  _app.Step(2);
  expectShownFrom(100);

  // The keys pass on to rows that were not drawn, and the list follows them.
  for (int i = 0; i < 80; ++i) _user.Key(KeyCode::DownArrow);
  _user.Key(KeyCode::Space);
  ASSERT_EQ(_ran.size(), 1);
  EXPECT_TRUE(_user.Find(_ran[0]).IsWhole);
  EXPECT_GT(std::stoi(_ran[0]), std::stoi(Entries().front()));
  EXPECT_EQ(_ran[0], "178");
}

TEST_F(WindowView, APressOnAWindowNeverReachesAGameButtonBeneath) {
  const auto game = Engine::SceneNode::Create("Game");
  game->AddComponent<Engine::Canvas>()->SetSortingOrder(1000);
  game->AddComponent<Engine::Image>();
  int clicks = 0;
  game->AddComponent<Engine::Button>()->OnClick().Subscribe([&] { ++clicks; });
  OpenMenu();
  _user.Click("R");
  const Vector2 onSubwindow = _user.Find("Recent Path").Bounds.Center();
  _user.ClickAt(At(100, 200));
  _user.ClickAt(onSubwindow);
  _user.Click("X", Main);
  EXPECT_EQ(clicks, 0);

  // The same two points now reach the game button, which proves that it lay beneath both windows.
  // Closing the main window took the subwindow with it, hence the position saved earlier.
  _user.ClickAt(At(100, 200));
  _user.ClickAt(onSubwindow);
  EXPECT_EQ(clicks, 2);
}

TEST_F(WindowView, CloseOnActionClosesAfterACommandButNotAFolder) {
  Register("A/B/Go");
  StartHost();
  Host().CreateDebugMenuView("A", {}, DebugWindowOptions::CloseOnAction);
  _user.Click("B >");
  _user.Click("Go");
  EXPECT_THAT(_ran, ElementsAre("A/B/Go"));
  EXPECT_THAT(_user.Texts(), IsEmpty());
}

TEST_F(WindowView, AnActionMayRemoveWhatIsBeingDrawn) {
  // Too long to be stored inside the string object, so each action's copy lives in memory of its
  // own. An action destroyed while it runs would read freed memory when it records this after the
  // removal.
  const std::string farewell(100, 'x');
  const auto add = [&](const char* path, std::function<void()> removal) {
    _menu.RegisterOption(path, [this, removal, farewell] {
      removal();
      _ran.push_back(farewell);
    });
  };
  add("A/Unregister", [&] { _menu.UnregisterAllOptionsAt("A"); });
  add("B/Unpin", [&] { Host().DestroyDebugMenuView("B"); });
  add("Close", [&] { View().SetIsMainMenuOpen(false); });
  add("Destroy", [&] { HostNode()->Destroy(); });
  Register("A/Z");
  OpenMenu();

  _user.Click("A >");
  _user.Click("Unregister");
  // The folder on show has vanished, so the window falls back to the root.
  EXPECT_THAT(Entries(), ElementsAre("B >", "Close", "Destroy"));

  Host().CreateDebugMenuView("B", {0, 400, 200, 100});
  _user.Click("R", Pinned);
  _user.Click("Unpin");
  EXPECT_THAT(_user.Texts(Pinned), IsEmpty());

  _user.Click("Close");
  View().SetIsMainMenuOpen(true);
  _user.Click("Destroy");
  EXPECT_THAT(_user.Texts(), IsEmpty());
  EXPECT_THAT(_ran, ElementsAre(farewell, farewell, farewell, farewell));
  // Registering must still work when the host is gone.
  Register("After");
}

TEST_F(WindowView, AnEntryIsNotReadOnceAnActionHasUnregisteredIt) {
  bool isAlive = true;
  _menu.RegisterOption("Enemy/Defeat", [&] {
    _menu.UnregisterAllOptionsAt("Enemy");
    isAlive = false;
  });
  Register("Enemy/Heal", {Option::DynamicLabel([&] {
             // Defeat sorts before Heal, so its click is handled before Heal's row is reached.
             // Reading Heal's label after that would touch an enemy that no longer exists.
             EXPECT_TRUE(isAlive);
             return "5";
           })});
  OpenMenu();
  _user.Click("Enemy >");
  _user.Click("Defeat");
  EXPECT_FALSE(isAlive);
}

TEST_F(WindowView, AnErrorIsReportedOnceAndTheNextFrameIsSound) {
  _menu.RegisterOption<int>("Throw", [](int) { throw std::runtime_error("Oops"); });
  Register("Z");
  OpenMenu();
  _user.Click("Throw");
  _user.Click("Apply");
  _user.Click("Z");
  EXPECT_THAT(_ran, ElementsAre("Z"));

  _menu.RegisterOption<int>("Zz", [](int) {}, {Option::DefaultValue(1.5f)});
  EXPECT_THAT(Entries(), ElementsAre("Throw", "Z"));
  // One for the exception and one for the float default that does not suit an int, however many
  // frames were drawn since.
  _expectedErrors = 2;
}

TEST_F(WindowView, AnUnknownKindOfCommandIsLoggedAndLeftOut) {
  Register("B");
  OpenMenu();
  // Raising the event directly brings in a type that is not one of the known commands.
  DebugMenu::OnDebugOptionAdded().Raise(
      "A", std::make_shared<DebugMenuCommand>("A", DebugMenuCommandType{9}, nullptr));
  EXPECT_THAT(Entries(), ElementsAre("B"));
  EXPECT_THAT(_console.Messages(Engine::LogType::Error), ElementsAre("Unknown command type: 9"));
}

}  // namespace
}  // namespace Vell::Debugging::Menu
