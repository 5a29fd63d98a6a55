#include "platform/gui/gui.h"

#include <gmock/gmock.h>

#include <functional>

#include "platform/base/errors.h"
#include "platform/base/unicode.h"
#include "platform/engine/scene_node.h"
#include "platform/gui/gui_scopes.h"
#include "platform/gui/widgets.h"
#include "support/test_app.h"

namespace Engine {
namespace {

struct Drawing final : Component {
  void OnGui() override { Draw(); }

  std::function<void()> Draw = [] {};
};

class ImmediateGui : public ::testing::Test {
 protected:
  using Pixels = std::vector<std::uint8_t>;

  // Draws the contents in a window that covers the screen.
  Pixels Picture(const std::function<void()>& contents, float scale = 1) {
    _drawing->Draw = [=] {
      Gui::SetScale(scale);
      const GuiWindow window(1, {0, 0, 540, 960}, GuiSkin::Window, {.Max = {540, 960}});
      contents();
    };
    _app.Step(5);
    return Capture();
  }

  Pixels PictureOf(std::string text, float scale = 1) {
    return Picture([text] { Gui::Label(text); }, scale);
  }

  Pixels Capture() {
    const auto picture = _app.Window().Capture();
    return {picture->Pixels().begin(), picture->Pixels().end()};
  }

  Testing::TestApp _app;
  std::shared_ptr<SceneNode> _node = SceneNode::Create("Gui");
  std::shared_ptr<Drawing> _drawing = _node->AddComponent<Drawing>();
};

TEST_F(ImmediateGui, IsPaintedOverTheCanvasesAndOnlyWhileItIsDrawn) {
  _node->AddComponent<Canvas>();
  _node->AddComponent<Image>();
  constexpr std::size_t MiddleRed = 4 * (480 * 540 + 270);
  EXPECT_LT(PictureOf("")[MiddleRed], 50);
  _drawing->SetEnabled(false);
  _app.Step();
  EXPECT_EQ(Capture()[MiddleRed], 255);
}

TEST_F(ImmediateGui, DrawsEveryCharacterAsItStands) {
  const std::pair<const char*, const char*> cases[] = {{"a##b", "a"}, {"%%", "%"},  {"金", "币"},
                                                       {"‖", "▶"},    {"\xFF", ""}, {"🌊", ""}};
  for (const auto& [text, other] : cases) EXPECT_FALSE(PictureOf(text) == PictureOf(other)) << text;
}

TEST_F(ImmediateGui, GlyphsSurviveAnAtlasThatRunsFull) {
  const Pixels before = PictureOf("潮汐", 3);
  std::string many;
  for (char32_t character = 0x4E00; character < 0x4E00 + 2000; ++character) {
    Base::AppendUtf8(many, character);
  }
  const auto afterMany = [&] {
    Gui::WidthOf(many, GuiSkin::Label);
    Gui::Label("潮汐");
  };
  EXPECT_TRUE(Picture(afterMany, 3) == before);
}

TEST_F(ImmediateGui, MisuseRaisesAnError) {
  using Error = Base::InvalidOperationError;
  EXPECT_THROW(Gui::SetScale(1), Error);
  _drawing->Draw = [] {
    EXPECT_THROW(Gui::Label("outside a window"), Error);
    EXPECT_THROW(Gui::SetScale(0), std::invalid_argument);
    const GuiWindow window(1, {}, GuiSkin::Window, {});
    EXPECT_THROW(GuiWindow(2, {}, GuiSkin::Window, {}), Error);
  };
  _app.Step();
}

}  // namespace
}  // namespace Engine
