#include "debugmenu/menu_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"

namespace Vell::Debugging::Menu {
namespace {

using Engine::Preferences;
using Engine::TouchPhase;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view Key = "StickDebugMenuWindows";
constexpr Engine::Color Red = {1, 0, 0, 1};

class PinnedWindows : public MenuTest {
 protected:
  void SetUp() override {
    _menu.RegisterLabel("Stats/Fps", [] { return "60"; }, {Option::RefreshInterval(0)});
  }

  void PinStats() {
    StartHost();
    Host().CreateDebugMenuView("Stats", {20, 200, 200, 100});
  }

  void Restart() {
    Engine::Application::Shutdown();
    Engine::Application::Start({_app.AppDir(), _app.DataDir()});
    StartHost();
  }
};

TEST_F(PinnedWindows, ThePinButtonOpensOneWindowWithItsLabelsExpanded) {
  OpenMenu();
  _user.Click("icon/pin");
  _user.Click("icon/pin");
  Host().CreateDebugMenuView("Stats/");
  View().SetIsMainMenuOpen(false);

  EXPECT_THAT(_user.Texts(), ElementsAre("<", "R", "Stats", "/Stats", "Fps", "60", "...", "‖",
                                         "icon/resize", "icon/move"));
  const Rect bounds = Backing("/Stats");
  EXPECT_TRUE((Rect{0, 200, 201, 301}.Contains(bounds.Position())));
  EXPECT_EQ(bounds.Size(), (Vector2{200, 100}));
  EXPECT_THAT(Preferences::GetString(Key), HasSubstr("/Stats"));
}

TEST_F(PinnedWindows, AnEntryThatThrowsIsNamedAndTheEntriesAfterItAreDrawn) {
  const auto fails = []() -> std::string { throw std::runtime_error("The price list is empty."); };
  _menu.RegisterOption("Shop/Buy", [] {}, {Option::DynamicLabel(fails)});
  _menu.RegisterOption("Shop/Sell", [] {});
  StartHost();
  Host().CreateDebugMenuView("Shop", {20, 200, 200, 300});
  _user.Look();
  _user.Look();

  EXPECT_THAT(_user.Texts(), Contains("Sell"));
  const auto errors = _console.Messages(Engine::LogType::Exception);
  EXPECT_THAT(errors, Not(IsEmpty()));
  EXPECT_THAT(errors, Each(AllOf(HasSubstr(R"(The debug-menu entry "/Shop/Buy" failed)"),
                                 HasSubstr("runtime_error: The price list is empty."))));
  _expectedErrors = errors.size();
}

TEST_F(PinnedWindows, TheyAreDraggedAndResizedAndComeBackAfterARestart) {
  PinStats();
  _user.Drag(_user.Find("Stats").Bounds.Center(),
             _user.Find("Stats").Bounds.Center() + Vector2{19, -60});
  EXPECT_EQ(Backing("/Stats"), (Rect{32, 240, 200, 100}));
  _user.Drag(At(100, 325), At(150, 400));
  EXPECT_EQ(Backing("/Stats"), (Rect{32, 240, 200, 100})) << "Only the header drags.";

  _user.Swipe(_user.Find("icon/resize").Bounds.Center(), At(0, 0));
  EXPECT_EQ(Backing("/Stats"), (Rect{32, 240, 100, 60}));
  _user.Drag(_user.Find("icon/resize").Bounds.Center(), At(282, 700));
  EXPECT_EQ(Backing("/Stats"), (Rect{32, 240, 250, 400}));

  Host().CreateDebugMenuView("Later", {}, DebugWindowOptions::None);
  _user.Drag(At(150, 250), At(160, 250));
  Restart();
  EXPECT_EQ(Backing("/Stats"), (Rect{42, 240, 250, 400}));
  EXPECT_EQ(Backing("/Later"), (Rect{20, 20, 200, 200}));
  EXPECT_EQ(std::ranges::count(_user.Texts(), "icon/move"), 2);
}

TEST_F(PinnedWindows, TheyArePutBackWhollyOnTheScreenWhenRestoredOrWhenItChangesSize) {
  _menu.RegisterOption("Cheats/Gold", [] {});
  Preferences::SetString(Key, R"({"WindowData":[{"Bounds":{"Height":100.0,"Width":200.0,)"
                              R"("X":200.0,"Y":20.0},"Path":"/Cheats"}]})");
  StartHost();
  _user.Look();
  EXPECT_EQ(Backing("/Cheats"), (Rect{160, 20, 200, 100})) << "The screen is 360 units wide.";
  EXPECT_TRUE(_user.Find("Cheats").IsWhole);
  EXPECT_TRUE(_user.Find("Gold").IsWhole);

  _app.Resize(480, 960);
  ASSERT_EQ(Engine::Screen::Width(), 480);
  _user.Look();
  EXPECT_EQ(Backing("/Cheats"), (Rect{120, 20, 200, 100}));
  EXPECT_TRUE(_user.Find("Gold").IsWhole);
}

TEST_F(PinnedWindows, APauseSavesWhereTheyAre) {
  PinStats();
  _user.Look();
  _user.Drag(At(150, 210), At(160, 220));
  Engine::Application::SetPaused(true);
  EXPECT_EQ(Preferences::GetString(Key),
            R"({"WindowData":[{"Bounds":{"Height":100.0,"Width":200.0,"X":30.0,"Y":210.0},)"
            R"("Path":"/Stats"}]})");
}

TEST_F(PinnedWindows, OffTheRightEdgeTheyTurnRedAndGoWhenLetGo) {
  PinStats();
  _user.Click("R");
  _user.Press(At(120, 210));
  _user.MoveTo(At(312, 210));
  EXPECT_EQ(_user.Find("Fps").Tint, Red);
  _user.MoveTo(At(310, 210));
  EXPECT_NE(_user.Find("Fps").Tint, Red) << "Exactly a quarter is off the screen.";
  _user.Release();

  _user.Finger(TouchPhase::Began, At(310, 210));
  _user.Finger(TouchPhase::Began, At(10, 600), 1);
  _user.Finger(TouchPhase::Moved, At(340, 210));
  _user.Finger(TouchPhase::Ended, At(340, 210));
  EXPECT_EQ(_user.Find("Fps").Tint, Red);
  _user.Finger(TouchPhase::Ended, At(10, 600), 1);

  EXPECT_THAT(_user.Texts(), IsEmpty());
  EXPECT_EQ(Backing("/Stats"), Rect());
  EXPECT_EQ(Backing("SubwindowBacking"), Rect());
  EXPECT_EQ(Preferences::GetString(Key), R"({"WindowData":[]})");
}

TEST_F(PinnedWindows, OnANarrowScreenTheyAppearWhereTheyCanStay) {
  DebugMenuSystem::Config().SourceScreenSize.Y = 400;
  DebugMenuSystem::Config().StickySpawnRect.Height = 0;
  StartHost();
  for (int i = 0; i < 20; ++i) Host().CreateDebugMenuView(std::to_string(i));
  EXPECT_EQ(std::ranges::count(_user.Texts(), "Unavailable"), 20);
}

TEST_F(PinnedWindows, OneWithoutANodeWaitsForIt) {
  StartHost();
  Host().CreateDebugMenuView("Later");
  EXPECT_TRUE(_user.Sees("Unavailable"));
  _menu.RegisterOption("Later/Go", [] {});
  EXPECT_TRUE(_user.Sees("Go"));
}

TEST_F(PinnedWindows, WhatIsStoredBadlyIsDroppedWithAWarning) {
  const auto window = [](std::string path, std::string bounds) {
    return R"({"Path":")" + path + R"(","Bounds":{)" + bounds + "}}";
  };
  const auto besideAGoodOne = [&](std::string bounds) {
    return R"({"WindowData":[)" + window("/Bad", bounds) + "," +
           window("/Stats", R"("Width":200,"Height":100)") + "]}";
  };
  const std::pair<std::string, bool> cases[] = {
      {"{nonsense", false},
      {R"({"WindowData":7})", false},
      {besideAGoodOne(R"("Width":-5,"Height":100)"), true},
      {besideAGoodOne(R"("Width":1e30,"Height":100)"), true},
      {besideAGoodOne(R"("X":-500,"Width":200,"Height":100)"), true},
      {besideAGoodOne(R"("Y":5000,"Width":200,"Height":100)"), true}};
  std::size_t warnings = 0;
  for (const auto& [text, keepsTheGoodOne] : cases) {
    SCOPED_TRACE(text);
    Preferences::SetString(Key, text);
    OpenMenu();
    EXPECT_TRUE(_user.Sees("Debug Menu"));
    EXPECT_FALSE(HostNode()->Find("/Bad"));
    EXPECT_EQ(_user.Sees("Fps"), keepsTheGoodOne);
    EXPECT_EQ(_console.Messages(Engine::LogType::Warning).size(), ++warnings);
    HostNode()->Destroy();
    _app.Step();
  }
}

}  // namespace
}  // namespace Vell::Debugging::Menu
