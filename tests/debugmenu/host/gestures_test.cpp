#include "debugmenu/menu_fixture.h"
#include "platform/engine/application.h"
#include "support/allocations.h"

namespace Vell::Debugging::Menu {
namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

class Gestures : public MenuTest {
 protected:
  void SetUp() override { StartHost(); }

  // Whether the menu has opened. It is closed again.
  bool HasOpened() {
    const bool isOpen = _user.Sees("Debug Menu");
    View().SetIsMainMenuOpen(false);
    return isOpen;
  }

  void TapTogether(int fingers) {
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
      for (int id = 0; id < fingers; ++id) Input::Queue(Engine::Touch{id, {400, 100}, phase});
    }
  }

  void RightClick() {
    for (const bool isDown : {true, false}) {
      Input::Queue(Engine::MouseButtonEvent{Engine::MouseButton::Secondary, isDown, {400, 100}});
    }
  }
};

TEST_F(Gestures, ASwipeMustStartHighGoFarAndStayLevel) {
  const std::tuple<Vector2, Vector2, bool> cases[] = {{{100, 865}, {263, 865}, true},
                                                      {{400, 950}, {100, 759}, true},
                                                      {{100, 864}, {400, 864}, false},
                                                      {{100, 900}, {262, 900}, false},
                                                      {{100, 950}, {400, 758}, false}};
  for (const auto& [from, to, opens] : cases) {
    SCOPED_TRACE(::testing::Message() << "to " << to.X << ',' << to.Y);
    _user.Drag(from, to);
    EXPECT_EQ(HasOpened(), opens);
    _user.Swipe(from, to);
    EXPECT_EQ(HasOpened(), opens);
  }

  _user.Finger(TouchPhase::Began, {100, 900});
  _user.Finger(TouchPhase::Canceled, {400, 900});
  EXPECT_FALSE(HasOpened());
}

TEST_F(Gestures, FingersAndTheKeyWorkOnlyWhenConfigured) {
  TapTogether(3);
  EXPECT_FALSE(HasOpened());
  _user.Key(KeyCode::Q);
  EXPECT_FALSE(HasOpened());

  DebugMenuSystem::Config().SupportMultitouch = true;
  DebugMenuSystem::Config().DebugMenuKeyToggle = true;
  TapTogether(2);
  EXPECT_FALSE(HasOpened());
  TapTogether(3);
  EXPECT_TRUE(_user.Sees("Debug Menu"));
  _user.Key(KeyCode::Q);
  EXPECT_FALSE(HasOpened());

  Input::Queue(Engine::KeyEvent{KeyCode::Q, true});
  RightClick();
  EXPECT_TRUE(HasOpened()) << "Two gestures in one frame count once.";
}

TEST_F(Gestures, ARightClickWorksOnlyInTheEditor) {
  RightClick();
  EXPECT_TRUE(HasOpened());
  Engine::Application::Start({_app.AppDir(), _app.DataDir(), /*IsEditor=*/false});
  RightClick();
  EXPECT_FALSE(HasOpened());
}

TEST_F(Gestures, TheKeyIsALetterWhileAFieldIsEdited) {
  DebugMenuSystem::Config().DebugMenuKeyToggle = true;
  _menu.RegisterOption<std::string>("Name", [](std::string) {});
  _user.Key(KeyCode::Q);
  _user.Click("Name");
  _user.Fill("a");
  _user.Key(KeyCode::Q);
  EXPECT_TRUE(_user.Sees("Name"));

  _user.Key(KeyCode::Return);
  _user.Key(KeyCode::Q);
  EXPECT_FALSE(_user.Sees("Name"));
}

TEST_F(MenuTest, AClosedMenuAllocatesNothing) {
  _menu.RegisterOption("A", [] {});
  OpenMenu();
  _user.Click("X");
  EXPECT_EQ(Testing::CountAllocations([&] { _app.Step(10); }), 0);
}

TEST_F(MenuTest, ReplacingAConfigurationWarns) {
  DebugMenuSystem::SetDefaultConfig({});
  EXPECT_THAT(_console.Messages(), IsEmpty());
  DebugMenuSystem::SetDefaultConfig({.RecentSize = 2});
  EXPECT_THAT(_console.Messages(Engine::LogType::Warning),
              ElementsAre(::testing::StartsWith("Setting a new config file.")));
  EXPECT_EQ(DebugMenuSystem::Config().RecentSize, 2);
}

}  // namespace
}  // namespace Vell::Debugging::Menu
