#include "platform/gui/canvas.h"

#include <gmock/gmock.h>

#include "platform/engine/input.h"
#include "platform/engine/node_template.h"
#include "platform/gui/widgets.h"
#include "support/test_app.h"

namespace Engine {
namespace {

// On the 540 × 960 screen a unit is two pixels: a red button from (20, 20) to (220, 120).
constexpr std::string_view ButtonCanvas = R"({
  "Components": [{"Type": "Engine.Canvas", "SortingOrder": 1, "ReferenceSize": {"X": 270, "Y": 100}}],
  "Children": [{"Name": "Button", "Components": [
    {"Type": "Engine.RectTransform", "Layout": {
      "AnchorMin": {"X": 0, "Y": 0}, "AnchorMax": {"X": 0, "Y": 0}, "Pivot": {"X": 0, "Y": 0},
      "AnchoredPosition": {"X": 10, "Y": 10}, "SizeDelta": {"X": 100, "Y": 50}}},
    {"Type": "Engine.Image", "Tint": {"G": 0, "B": 0}},
    {"Type": "Engine.Button"}]}]})";

class CanvasTest : public testing::Test {
 protected:
  CanvasTest() {
    canvas->Find("Button")->GetComponent<Button>()->OnClick().Subscribe([this] { ++clicks; });
  }

  std::vector<int> PixelAt(int x, int y) {
    const auto picture = app.Window().Capture();
    const auto pixel =
        picture->Pixels().subspan(4 * ((picture->Height() - 1 - y) * picture->Width() + x), 3);
    return {pixel.begin(), pixel.end()};
  }

  Testing::TestApp app;
  std::shared_ptr<SceneNode> canvas = ReadNodeTemplate(ButtonCanvas)->Instantiate();
  int clicks = 0;
};

TEST_F(CanvasTest, TheHigherCanvasIsDrawnOnTopAndTakesTheClick) {
  const auto cover = SceneNode::Create("Cover");
  const auto coverCanvas = cover->AddComponent<Canvas>();
  const auto sheet = cover->AddComponent<Image>();
  EXPECT_THAT(PixelAt(219, 20), testing::ElementsAre(255, 0, 0));
  EXPECT_THAT(PixelAt(220, 20), testing::ElementsAre(255, 255, 255));
  app.Click({219, 20});
  app.Click({220, 20});
  EXPECT_EQ(clicks, 1);

  coverCanvas->SetSortingOrder(2);
  EXPECT_THAT(PixelAt(219, 20), testing::ElementsAre(255, 255, 255));
  app.Click({219, 20});
  EXPECT_EQ(clicks, 1);

  sheet->SetRaycastTarget(false);
  app.Click({219, 20});
  EXPECT_EQ(clicks, 2);
}

TEST_F(CanvasTest, ATouchClicksOnlyWhenItBeginsAndEndsOnTheButton) {
  constexpr Vector2 On = {50, 50};
  constexpr Vector2 Off = {300, 300};
  const auto clicksFrom = [&](Vector2 from, Vector2 to, TouchPhase end) {
    Input::Queue(Touch{1, from, TouchPhase::Began});
    Input::Queue(Touch{1, to, end});
    app.Step(3);
    return std::exchange(clicks, 0);
  };
  EXPECT_EQ(clicksFrom(On, On, TouchPhase::Ended), 1);
  EXPECT_EQ(clicksFrom(On, Off, TouchPhase::Ended), 0);
  EXPECT_EQ(clicksFrom(Off, On, TouchPhase::Ended), 0);
  EXPECT_EQ(clicksFrom(On, On, TouchPhase::Canceled), 0);
}

TEST(NodeTemplate, RejectsWhatItCannotBuild) {
  for (const char* component :
       {R"({"Type": "Nowhere"})", R"({"Type": "Engine.Texture"})", R"({"Type": "Engine.Graphic"})",
        R"({"Type": "Engine.Component"})", "7", R"({"Type": "Engine.Image", "Picture": "missing"})",
        R"({"Type": "Engine.Label", "Text": 7})"}) {
    EXPECT_THROW(ReadNodeTemplate(std::string("{\"Components\": [") + component + "]}"),
                 Base::FormatError)
        << component;
  }
}

}  // namespace
}  // namespace Engine
