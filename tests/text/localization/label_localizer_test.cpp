/*
 * Runs LabelLocalizer components in a test app and watches when they register with a text manager.
 * The fixture's template joins a label to a localizer, and Texts acts as both the service locator
 * and the manager it hands out. It answers a registration by pushing a text back, so the tests
 * read the outcome from the label or from the list of registered pointers.
 */
#include "text/localization/label_localizer.h"

#include <gmock/gmock.h>

#include "platform/engine/node_template.h"
#include "support/console_capture.h"
#include "support/test_app.h"
#include "text/localization/service_locator.h"

namespace {

struct Texts final : ITextManager, IServiceLocator, std::enable_shared_from_this<Texts> {
  void RegisterLabel(ILabelLocalizer& label) override {
    Labels.push_back(&label);
    label.UpdateText(label.StringId() + (label.StringBinder() ? " bound" : ""));
  }
  void UnregisterLabel(ILabelLocalizer& label) override {
    EXPECT_EQ(std::erase(Labels, &label), 1u);
  }
  Reflection::Instance Find(const Reflection::Type&) override {
    return std::shared_ptr<ITextManager>(shared_from_this());
  }

  std::vector<ILabelLocalizer*> Labels;
};

struct Binder final : Engine::Component, IStringBinder {};

class LabelLocalizerTest : public testing::Test {
 protected:
  Testing::TestApp app;
  std::shared_ptr<Texts> texts = std::make_shared<Texts>();
  std::shared_ptr<Engine::SceneNode> original = Engine::ReadNodeTemplate(
      R"({"Components": [{"Type": "Engine.Label"}, {"Type": "LabelLocalizer", "StringId": "title"}]})");
};

TEST_F(LabelLocalizerTest, IsRegisteredFromItsStartToItsDestruction) {
  ServiceLocator::Install(texts);
  const auto plain = original->Instantiate();
  const auto bound = original->Instantiate();
  // Added after Instantiate but before the first step, so "title bound" shows that registration
  // waits for the step.
  bound->AddComponent<Binder>();
  app.Step();
  EXPECT_EQ(plain->GetComponent<Engine::Label>()->Text(), "title");
  EXPECT_EQ(bound->GetComponent<Engine::Label>()->Text(), "title bound");

  // The label must unregister from the manager it registered with, not from this new one, which
  // holds no labels and would erase 0.
  ServiceLocator::Install(std::make_shared<Texts>());
  plain->Destroy();
  app.Step();
  EXPECT_EQ(texts->Labels.size(), 1u);
}

TEST_F(LabelLocalizerTest, WarnsOnceWithoutALocatorOrALabel) {
  const Testing::ConsoleCapture console;
  original->Instantiate();
  app.Step();
  ServiceLocator::Install(texts);
  const auto bare = Engine::SceneNode::Create("Bare")->AddComponent<LabelLocalizer>();
  app.Step(2);
  bare->UpdateText("nowhere");
  EXPECT_THAT(texts->Labels, testing::IsEmpty());
  // One warning is for the missing locator and one for the missing label; the extra step and
  // UpdateText add none.
  EXPECT_EQ(console.Messages(Engine::LogType::Warning).size(), 2u);
}

}  // namespace
