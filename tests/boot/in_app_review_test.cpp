/*
 * Checks how review requests and the store's answers meet. A registered static method stands in
 * for the store and only counts prompts; the test sends each answer itself, as a text message from
 * another thread, and a frame then lets the callbacks add their outcome to `answers`.
 */
#include <gmock/gmock.h>

#include <thread>

#include "boot/review/in_app_review_factory.h"
#include "platform/base/errors.h"
#include "platform/engine/application_layer.h"
#include "platform/engine/scene.h"
#include "support/console_capture.h"
#include "support/test_app.h"

namespace Vell::Ombra::InAppReview {
namespace {

using Engine::ApplicationLayer;
using testing::ElementsAre;

class InAppReview : public testing::Test {
 protected:
  void InstallStore() {
    ApplicationLayer::RegisterStatic("com.vell.inappreview.InAppReview", "requestStoreReview",
                                     [this](auto) { ++prompts; });
  }

  void Request(
      std::string name, std::function<void()> then = [] {}) {
    InAppReviewFactory::CreateInstance()->RequestForReview([=, this](bool success) {
      answers.push_back(name + (success ? " yes" : " no"));
      then();
    });
  }

  void Answer(const char* text) {
    // Joined before the step, so that the message has been sent when the frame runs.
    std::thread(ApplicationLayer::SendMessage, "GoogleInAppReviewListener",
                "OnGooglePlayInAppReviewRequestCompleted", text)
        .join();
    app.Step();
  }

  Testing::TestApp app;
  Testing::ConsoleCapture console;
  std::vector<std::string> answers;
  int prompts = 0;
};

TEST_F(InAppReview, WaitingRequestsShareOneAnswerAcrossScenes) {
  InstallStore();
  Request("a");
  Request("b");
  Engine::Scene::Load(Engine::SceneNode("Next"), Engine::LoadSceneMode::Single);
  app.Step();
  Answer("True");
  // Nobody waits for this second answer, and it passes without a console message.
  Answer("True");
  Request("c");
  Answer(" fAlse\n");
  EXPECT_THAT(answers, ElementsAre("a yes", "b yes", "c no"));
  // Each request prompts, though "a" and "b" share one answer.
  EXPECT_EQ(prompts, 3);
  EXPECT_THAT(console.Messages(), ElementsAre());
}

TEST_F(InAppReview, ACallbackOutlastsAFailedCallAndABadAnswer) {
  // No store is installed, so the call fails, but its callback stays waiting. The unreadable
  // answer does not use it up either.
  EXPECT_THROW(Request("a"), Base::InvalidOperationError);
  Answer("maybe");
  EXPECT_THAT(console.Messages(), ElementsAre(testing::StartsWith("FormatError")));
  Answer("True");
  EXPECT_THAT(answers, ElementsAre("a yes"));
}

TEST_F(InAppReview, ACallbackMayAskAgainOrFail) {
  InstallStore();
  Request("a", [this] { Request("again"); });
  Request("b", [] { throw std::runtime_error("broken"); });
  Request("c");
  // "again" is requested while this answer is being handed out, so it waits for the next one. The
  // exception from "b" does not keep the answer from "c".
  Answer("False");
  Answer("True");
  EXPECT_THAT(answers, ElementsAre("a no", "b no", "c no", "again yes"));
}

}  // namespace
}  // namespace Vell::Ombra::InAppReview
