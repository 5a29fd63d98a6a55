#include "debugmenu/model/debug_menu.h"

#include <gmock/gmock.h>

#include "platform/engine/scene_node.h"
#include "support/console_capture.h"
#include "support/test_app.h"

namespace Vell::Debugging::Menu {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(DebugMenu, AnnouncesEachChangeAndUnregistersByTextPrefix) {
  std::vector<std::string> heard;
  DebugMenu::OnDebugOptionAdded().Subscribe(
      [&](const PathString& path, const auto&) { heard.push_back("+" + path.ToString()); });
  DebugMenu::OnDebugOptionRemoved().Subscribe(
      [&](const PathString& path) { heard.push_back("-" + path.ToString()); });
  DebugMenu::OnDebugOptionsChanged().Subscribe(
      [&](const auto& entries) { heard.push_back(std::to_string(entries.size())); });

  DebugMenu menu;
  for (const char* path : {" AB ", "/A", "A/B", "Z", "Z/"}) menu.RegisterOption(path, [] {});
  EXPECT_THAT(std::exchange(heard, {}),
              ElementsAre("+/AB", "1", "+/A", "2", "+/A/B", "3", "+/Z", "4", "+/Z", "4"));

  menu.UnregisterOption("Q");
  menu.UnregisterAllOptionsAt("Q");
  EXPECT_THAT(heard, IsEmpty());

  menu.UnregisterAllOptionsAt("A");
  menu.UnregisterOption("Z");
  EXPECT_THAT(std::exchange(heard, {}), ElementsAre("-/AB", "-/A", "-/A/B", "1", "-/Z", "0"));

  DebugMenu::ClearEventListeners();
  menu.RegisterOption("A", [] {});
  EXPECT_THAT(heard, IsEmpty());
}

// Registers entries that work on it, and leaves them behind when it is destroyed.
class Careless final : public Engine::Component {
 public:
  int Presses = 0;

 private:
  void OnCreate() override {
    using Option = DebugMenuCommandOption;
    DebugMenu::Instance().RegisterOption("Careless/Press", [this] { ++Presses; },
                                         {Option::Owner(weak_from_this())});
    DebugMenu::Instance().RegisterOption<int>(
        "Careless/Add", [this](int count) { Presses += count; }, {Option::Owner(weak_from_this())});
  }
};

TEST(DebugMenu, AnEntryThatOutlivesItsOwnerDoesNothingWhenPressedAndSaysSo) {
  const Testing::ConsoleCapture console;
  Testing::TestApp app;
  const auto node = Engine::SceneNode::Create("Careless");
  std::shared_ptr<Careless> careless = node->AddComponent<Careless>();
  const auto press = [] {
    DebugMenu::Instance()
        .GetDebugMenuCommand("Careless/Press")
        ->CommandHandler()
        ->Handle(SimpleActionCommand::Default());
    DebugMenu::Instance()
        .GetDebugMenuCommand("Careless/Add")
        ->CommandHandler()
        ->Handle(GenericParamActionCommand<int>(2));
  };
  press();
  EXPECT_EQ(careless->Presses, 3);

  node->Destroy();
  app.Step();
  careless.reset();
  press();
  EXPECT_THAT(console.Messages(Engine::LogType::Warning),
              ElementsAre(R"(The debug-menu entry "/Careless/Press" was pressed after its owner )"
                          "was gone, and did nothing. Unregister it when its owner ends.",
                          R"(The debug-menu entry "/Careless/Add" was pressed after its owner )"
                          "was gone, and did nothing. Unregister it when its owner ends."));
}

TEST(DebugMenu, HandlersRunTheActionAndReportItsEnd) {
  DebugMenu menu;
  std::string log;
  DebugCommandCallback finish;
  menu.RegisterOption("Plain", [&] { log += "plain "; });
  menu.RegisterOption<int>("Int", [&](int value) { log += std::to_string(value) + " "; });
  menu.RegisterAsyncOption("Async", [&](DebugCommandCallback done) { finish = done; });
  menu.RegisterAsyncOption<int>("AsyncInt", [&](int, DebugCommandCallback done) { done(); });
  menu.RegisterOption("Nothing", nullptr);
  const auto handler = [&](const char* path) {
    return menu.GetDebugMenuCommand(path)->CommandHandler();
  };
  const auto done = [&] { log += "done "; };
  const IDebugCommand& simple = SimpleActionCommand::Default();

  handler("Plain")->Handle(simple, done);
  handler("Int")->Handle(GenericParamActionCommand(7), done);
  handler("Async")->Handle(simple, done);
  handler("Nothing")->Handle(simple, done);
  EXPECT_EQ(std::exchange(log, ""), "plain done 7 done ");
  finish();
  EXPECT_EQ(log, "done ");

  EXPECT_NO_THROW(handler("AsyncInt")->Handle(GenericParamActionCommand(7)));
  EXPECT_THROW(handler("Int")->Handle(GenericParamActionCommand(7.0f)), std::bad_cast);
}

TEST(DebugMenu, TheDecoratorReportsAfterAnActionThatDestroysIt) {
  std::string log;
  std::unique_ptr<IDebugCommandHandler> decorator;
  const SimpleActionCommandHandler::Action action = [&] {
    decorator.reset();
    log += "ran ";
  };
  decorator = std::make_unique<RecentlyUsedCommandHandlerDecorator>(
      std::make_shared<SimpleActionCommandHandler>(action), "A",
      [&](const PathString& path, const auto&, const auto&) { log += path.ToString(); });
  decorator->Handle(SimpleActionCommand::Default());
  EXPECT_EQ(log, "ran /A");
}

}  // namespace
}  // namespace Vell::Debugging::Menu
