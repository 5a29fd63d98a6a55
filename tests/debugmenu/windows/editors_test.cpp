/*
 * Works the open menu as a user would, by clicks, drags and keys, and checks what the editors show
 * and what reaches the registered callbacks. Most value editors keep an edit to themselves until
 * Apply is pressed, whereas a toggle group passes a choice on at once and a label only reads its
 * source. The last test checks the layout of expanded entries at several scales.
 */
#include <cmath>

#include "debugmenu/menu_fixture.h"
#include "platform/base/culture.h"
#include "platform/gui/clipboard.h"

namespace Vell::Debugging::Menu {
namespace {

using Engine::GuiControlKind;
using Engine::KeyCode;

class Editors : public MenuTest {
 protected:
  void SetUp() override { OpenMenu(); }

  // Registers the only entry, and expands it.
  template <class T>
  void Show(T& target, DebugMenuCommandOptions options = {}) {
    // Registering "Entry" again replaces the earlier one, which starts collapsed, so tests can
    // call this in a loop. The callback refers to target, which must still exist when Apply is
    // pressed.
    _menu.RegisterOption<T>(
        "Entry", [&target](T value) { target = value; }, std::move(options));
    _user.Click("Entry");
  }

  std::string Field() { return _user.Find(GuiControlKind::TextField).Text; }
};

TEST_F(Editors, TheWholeNumberFieldJudgesEachEdit) {
  const Option five = Option::DefaultValue(5);
  // Letters are skipped, and text that is no int leaves the default. An emptied field takes the
  // lower bound if there is a usable one. Fractional bounds round down, so -0.5 gives -1 and 10.9
  // gives 10, and 1e20 becomes the largest int.
  const std::tuple<DebugMenuCommandOptions, const char*, int> cases[] = {
      {{five}, "a7", 7},
      {{five}, "-12", -12},
      {{five}, "1-2", 5},
      {{five}, "99999999999", 5},
      {{five}, "", 5},
      {{five, Option::Min(-0.5f)}, "", -1},
      {{five, Option::Max(10.9f)}, "12", 10},
      {{Option::Min(1e20f)}, "1", 2147483647},
      {{five, Option::Min(NAN), Option::Max(INFINITY)}, "", 5}};
  for (const auto& [options, typed, expected] : cases) {
    SCOPED_TRACE(typed);
    int value = 0;
    Show(value, options);
    _user.Fill(typed);
    // The field shows the corrected number before Apply is pressed.
    EXPECT_EQ(Field(), std::to_string(expected));
    _user.Click("Apply");
    EXPECT_EQ(value, expected);
  }
}

TEST_F(Editors, TheDecimalFieldKeepsTheLastAcceptedTextInAnyCulture) {
  // German writes decimals with a comma, yet the field must go on taking the point and refusing
  // the comma.
  Base::Culture::SetCurrent(Base::Culture::Named("de-DE"));
  // A refused text leaves "2.5" standing. A lone "-" may stay as the start of a number, but the
  // value remains 2.5. Bounds apply to the value and not to the text, so "0.5" stays visible while
  // 1 is applied.
  const std::tuple<const char*, const char*, float> cases[] = {
      {"1.5", "1.5", 1.5f}, {"+3.", "+3.", 3},      {"1,5", "2.5", 2.5f},
      {"1e1", "2.5", 2.5f}, {"1.2.3", "2.5", 2.5f}, {"-", "-", 2.5f},
      {"0.5", "0.5", 1},    {"11", "11", 10},       {"", "0", 1}};
  for (const auto& [typed, shown, expected] : cases) {
    SCOPED_TRACE(typed);
    float value = 0;
    Show(value,
         {Option::DefaultValue("2.5"), Option::Min(1), {DebugMenuCommandOptionType::Max, 10}});
    _user.Fill(typed);
    EXPECT_EQ(Field(), shown);
    _user.Click("Apply");
    EXPECT_EQ(value, expected);
  }
}

TEST_F(Editors, TheSliderAndItsFieldEditOneValue) {
  int value = 0;
  Show(value, {Option::Min(-5), Option::Max(5), Option::DefaultValue(2)});
  EXPECT_TRUE(_user.Sees("Apply (2)"));
  const Rect slider = _user.Find(GuiControlKind::Slider).Bounds;
  // Ends half a width beyond the left edge, so the value stops at the minimum.
  _user.Drag(slider.Center(), slider.Center() - Vector2{slider.Width, 0});
  EXPECT_EQ(Field(), "-5");
  // The centre is 0 and the range 10 wide, so 7 percent to the right is about 0.7, which rounds to
  // 1.
  _user.ClickAt(slider.Center() + Vector2{slider.Width * 0.07f, 0});
  EXPECT_EQ(Field(), "1");
  _user.Fill("12");
  _user.Click("Apply (5)");
  EXPECT_EQ(value, 5);

  // A float cannot hold 2147483641; the nearest one is 2147483648, which no longer fits an int.
  // The value must therefore not pass through a float on its way to the label.
  Show(value, {Option::Min(-1e20f), Option::Max(1e20f), Option::DefaultValue(2147483641)});
  EXPECT_TRUE(_user.Sees("Apply (2147483641)"));
}

TEST_F(Editors, TheTextFieldTakesKeysAndTheClipboard) {
  std::string value;
  Show(value, {Option::DefaultValue(42)});
  EXPECT_EQ(Field(), "42");
  _user.Fill("潮汐x");
  // Removes only the x. The paste then goes in at the front, and its percent sign must survive as
  // plain text.
  _user.Key(KeyCode::Backspace);
  _user.Key(KeyCode::Home);
  Engine::Clipboard::SetText("%d ");
  _user.Shortcut('v');
  _user.Tap("Apply");
  EXPECT_EQ(value, "%d 潮汐");
}

TEST_F(Editors, TheToggleIsAppliedOnlyByItsButton) {
  bool value = true;
  // The blank before the word does not keep it from being read as true.
  Show(value, {Option::DefaultValue(" true")});
  _user.Click("True");
  EXPECT_TRUE(_user.Sees("False"));
  EXPECT_TRUE(value);
  _user.Click("Apply");
  EXPECT_FALSE(value);
  _user.Click("Entry");
  EXPECT_FALSE(_user.Sees("Apply"));
}

TEST_F(Editors, AToggleGroupStarsTheCurrentChoiceAndRecordsItsOwnPath) {
  std::string quality = "High";
  _menu.RegisterOptionAsToggleGroup(
      "Quality", [&](std::string choice) { quality = choice; }, [&] { return quality; },
      {"Low", "High"});
  _user.Click("Quality");
  // The star follows what the getter returns, so it moves once the click has passed the choice on,
  // with no Apply needed.
  EXPECT_TRUE(_user.Sees("High *"));
  _user.Click("Low");
  EXPECT_TRUE(_user.Sees("Low *"));
  EXPECT_TRUE(_user.Sees("High"));
  EXPECT_EQ(DebugMenuSystem::RecentCommandEntries().at(0).Path().ToString(), "/Quality");
}

TEST_F(Editors, ALabelIsReadOnlyWhileExpandedRunningAndDue) {
  std::string text = "one";
  int reads = 0;
  // Counts the read and then returns the text.
  const auto source = [&] { return ++reads, text; };
  _menu.RegisterLabel("Live", source, {Option::RefreshInterval(0)});
  _menu.RegisterLabel("Slow", source, {Option::RefreshInterval(1e6f)});
  _user.Click("Slow");
  // Slow is expanded, but its interval has not passed, so its source is left alone.
  EXPECT_EQ(reads, 0);

  _user.Click("Live");
  text = "two";
  _user.Click("‖");
  // Changed during the pause, so the label keeps "two", and that is what "..." copies and logs.
  text = "three";
  _user.Click("...");
  EXPECT_EQ(Engine::Clipboard::Text(), "two");
  EXPECT_THAT(_console.Messages(Engine::LogType::Log),
              ElementsAre(::testing::MatchesRegex("Live \\(Timestamp: [0-9.,]+\\):\ntwo")));
  _user.Click("▶");
  EXPECT_TRUE(_user.Sees("three"));
}

TEST_F(Editors, NothingIsCutOffOrOverlapsAtAnyScale) {
  DebugMenuSystem::Config().SourceScreenSize.Y = 900;
  _menu.RegisterOption<bool>("Bool", [](bool) {});
  _menu.RegisterOption<float>("Float", [](float) {});
  _menu.RegisterOption<int>("Slider", [](int) {}, {Option::Min(0), Option::Max(9)});
  _menu.RegisterLabel("Text", [] { return "A text that is too long for a single line"; },
                      {Option::RefreshInterval(0)});
  _user.Drag(_user.Find("icon/resize").Bounds.Center(), {230, 0});
  for (const char* entry : {"Text", "Slider", "Float", "Bool"}) _user.Click(entry);
  _user.Click("R");

  for (const float height : {700, 777, 960, 1200}) {
    // The scale follows from this height, so the controls must be fetched again after each change.
    DebugMenuSystem::Config().SourceScreenSize.Y = height;
    const auto& controls = _user.Look();
    for (auto a = controls.begin(); a != controls.end(); ++a) {
      EXPECT_TRUE(a->IsWhole) << a->Text << " at " << height;
      // Stops at a, so each pair is compared once and no control with itself.
      for (auto b = controls.begin(); b != a; ++b) {
        const Vector2 distance = a->Bounds.Center() - b->Bounds.Center();
        // Two boxes are apart if their centres are at least half the sum of their sizes apart on
        // one axis: widths of 100 and 60 need 80. Touching edges are allowed.
        const Vector2 reach = (a->Bounds.Size() + b->Bounds.Size()) * 0.5f;
        EXPECT_TRUE(std::abs(distance.X) >= reach.X || std::abs(distance.Y) >= reach.Y)
            << a->Text << " and " << b->Text << " at " << height;
      }
    }
  }
}

}  // namespace
}  // namespace Vell::Debugging::Menu
