#include <gmock/gmock.h>

#include <new>

#include "platform/engine/console.h"
#include "platform/engine/scene_node.h"
#include "platform/gui/canvas.h"
#include "support/console_capture.h"
#include "support/test_app.h"

namespace Engine {
namespace {

// Fails to draw as content can make drawing fail: by asking for more memory than there is.
class FailingGraphic final : public Graphic {
 public:
  void Draw(Painter&, Rect, float) const override {
    ++Draws;
    if (IsFailing) throw std::bad_alloc();
  }

  mutable int Draws = 0;
  bool IsFailing = true;
};

TEST(Drawing, AnErrorWhileDrawingIsReportedAndTheFramesGoOn) {
  const Testing::ConsoleCapture console;
  {
    Testing::TestApp app({.IsHeadless = true, .DrawsHeadless = true});
    const auto node = SceneNode::Create("Failing");
    node->AddComponent<Canvas>();
    const auto graphic = node->AddComponent<FailingGraphic>();
    app.Step(3);
    EXPECT_EQ(graphic->Draws, 3);
    EXPECT_THAT(console.Messages(LogType::Exception),
                testing::ElementsAre(testing::HasSubstr("bad_alloc")));

    graphic->IsFailing = false;
    app.Step();
    EXPECT_EQ(graphic->Draws, 4);
  }
  // The window's teardown after it is as after any other frame.
  EXPECT_THAT(console.Messages(LogType::Exception), testing::SizeIs(1));
}

}  // namespace
}  // namespace Engine
