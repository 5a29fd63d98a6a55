/*
 * Drives nodes, components, scenes and routines through single frames and compares the callbacks
 * that ran with the expected order. Probes and routines write to one shared list of calls, and a
 * test may set a hook that runs inside a probe's callback to throw or to change the tree. Changes
 * are made between calls of app.Step(), and what is deferred, such as destruction, shows only
 * after the next step. Reported errors are read back from the captured console.
 */
#include <gmock/gmock.h>

#include "platform/base/errors.h"
#include "platform/base/scope_exit.h"
#include "platform/engine/application.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/scene.h"
#include "support/console_capture.h"
#include "support/test_app.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// One list for all probes and routines, so that the order between different components can be
// compared too.
std::vector<std::string> calls;
std::function<void(const std::string&)> onCall;

class Probe final : public Component {
  void Note(const std::string& call) {
    // Noted before the hook runs, so the call is on record even when the hook throws.
    calls.push_back(call);
    if (onCall) onCall(call);
  }

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnGui() override { Note("gui"); }
  void OnPause(bool) override { Note("pause"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  bool OnMessage(std::string_view method, std::string_view argument) override {
    if (method == "Hear") Note(std::string(argument));
    // False means that the method is unknown, which Scene::SendMessage reports as an error.
    return method == "Hear";
  }
};

class LifeCycleTest : public testing::Test {
 protected:
  // The hook may refer to locals of a test body that has ended, so it is dropped here, before the
  // members are destroyed and their nodes can call back.
  ~LifeCycleTest() override { onCall = nullptr; }

  static std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  // Members are built in this order and destroyed in reverse: the nodes need the app to exist, and
  // the console captures until both are gone.
  Testing::ConsoleCapture console;
  Testing::TestApp app;
  std::shared_ptr<SceneNode> root = SceneNode::Create("Root");
  std::shared_ptr<SceneNode> child = SceneNode::Create("Child", root.get());
};

TEST_F(LifeCycleTest, RunsFromCreationToDeferredDestruction) {
  // The probe sits on the child, so this also shows that an inactive parent holds back even
  // OnCreate.
  root->SetActive(false);
  const auto probe = child->AddComponent<Probe>();
  app.Step();
  EXPECT_THAT(calls, IsEmpty());

  root->SetActive(true);
  app.Step();
  Application::SetPaused(true);
  probe->SetEnabled(false);
  app.Step();
  probe->SetEnabled(true);
  // The second step adds nothing, as the probe is disabled by then. Enabling it again repeats
  // "enable" but neither "create" nor "start".
  EXPECT_THAT(TakeCalls(), ElementsAre("create", "enable", "start", "update", "gui", "pause",
                                       "disable", "enable"));

  root->Destroy();
  // Destroy only marks the nodes: they live through one more frame, with its update and gui,
  // before they are disabled and destroyed.
  EXPECT_TRUE(IsAlive(probe) && IsAlive(child));
  app.Step();
  EXPECT_THAT(calls, ElementsAre("update", "gui", "disable", "destroy"));
  EXPECT_FALSE(IsAlive(probe) || IsAlive(child) || IsAlive(root));
  // The pointer still holds the object, but a destroyed node refuses to be moved.
  EXPECT_THROW(child->SetParent(nullptr), Base::InvalidOperationError);
}

TEST_F(LifeCycleTest, AnErrorInACallbackIsReportedWithItsComponentAndTheFrameGoesOn) {
  onCall = [](const std::string& call) {
    if (call == "create" || call == "update") throw std::runtime_error("broken " + call);
  };
  root->AddComponent<Probe>();
  child->AddComponent<Probe>();
  app.Step();
  // Both probes reach OnGui in the same frame in which their OnCreate and OnUpdate threw.
  EXPECT_EQ(std::ranges::count(calls, "gui"), 2);
  EXPECT_THAT(
      console.Messages(LogType::Exception),
      ElementsAre(
          R"(Engine.Probe on the node "Root", in OnCreate: runtime_error: broken create)",
          R"(Engine.Probe on the node "Child", in OnCreate: runtime_error: broken create)",
          R"(Engine.Probe on the node "Root", in OnUpdate: runtime_error: broken update)",
          R"(Engine.Probe on the node "Child", in OnUpdate: runtime_error: broken update)"));
}

TEST_F(LifeCycleTest, AnErrorThatRepeatsEveryFrameIsWrittenOnceAndThenCountedOnceASecond) {
  constexpr auto Error = R"(Engine.Probe on the node "Root", in OnUpdate: runtime_error: again)";
  onCall = [](const std::string& call) {
    if (call == "update") throw std::runtime_error("again");
  };
  const auto probe = root->AddComponent<Probe>();
  const double start = Time::RealtimeSinceStartup();
  int frames = 0;
  while (Time::RealtimeSinceStartup() - start < 2.5) {
    app.Step();
    // One step makes one update and so one error, which lets the frames stand for the errors
    // raised.
    ++frames;
  }
  // Quiet for a second, so that the last count comes out and the next error is written in full.
  probe->SetEnabled(false);
  const double quiet = Time::RealtimeSinceStartup();
  while (Time::RealtimeSinceStartup() - quiet < 1.1) app.Step();
  probe->SetEnabled(true);
  app.Step();

  const std::vector<std::string> lines = console.Messages(LogType::Exception);
  // The first error in full, at least two counts within 2.5 seconds, and the error in full again
  // after the quiet time.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), Error);
  EXPECT_EQ(lines.back(), Error);
  // Starts at 1 for the first line, which was written in full. The last line is left out below, as
  // its frame came after the counted ones.
  int counted = 1;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::size_t end = line.find(" more times: ");
    ASSERT_NE(end, line.npos) << line;
    // The text " more times: " is 13 characters long, and the error follows it.
    EXPECT_EQ(line.substr(end + 13), Error);
    counted += std::stoi(std::string(line.substr(0, end)));
  }
  EXPECT_EQ(counted, frames);
  // Two full lines and at most three counts: one for each whole second of the 2.5, and one for the
  // rest.
  EXPECT_LE(lines.size(), 2 + 3u) << "more than one count a second";
}

TEST_F(LifeCycleTest, CallbacksMayRearrangeATreeThatIsBeingDestroyed) {
  const auto other = SceneNode::Create("Other");
  root->AddComponent<Probe>();
  std::shared_ptr<SceneNode> late;
  onCall = [&](const std::string& call) {
    if (call != "destroy") return;
    // Moved out of the dying root in time, the child survives, while a node added to that root
    // goes with it.
    child->SetParent(nullptr);
    late = SceneNode::Create("Late", root.get());
    other->Destroy();
  };
  root->Destroy();
  app.Step();
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_FALSE(IsAlive(late) || IsAlive(other));
}

TEST_F(LifeCycleTest, ASingleSceneReplacesAllButTheKeptNodes) {
  const auto kept = SceneNode::Create("Kept");
  kept->KeepAcrossScenes();
  // Made directly and not through SceneNode::Create, so it is a template outside the running
  // scene.
  const auto contents = std::make_shared<SceneNode>("Next");
  SceneNode::Create("Stage", contents.get())->AddComponent<Probe>();
  EXPECT_THAT(calls, IsEmpty()) << "a template never runs";

  Scene::Load(*contents, LoadSceneMode::Single);
  // Both run within Load itself; "start" has to wait for the next frame.
  EXPECT_THAT(TakeCalls(), ElementsAre("create", "enable"));
  app.Step();
  EXPECT_FALSE(IsAlive(child));
  EXPECT_TRUE(kept->ActiveInHierarchy());
  EXPECT_EQ(Scene::Active()->Name(), "Next");

  Scene::SendMessage("Stage", "Hear", "hello");
  Scene::SendMessage("Stage", "Unknown", "");
  Scene::SendMessage("Child", "Hear", "gone");
  EXPECT_EQ(calls.back(), "hello");
  // One for the method that the probe does not know, and one for the node that went with the old
  // scene.
  EXPECT_EQ(console.Messages(LogType::Error).size(), 2u);
}

TEST_F(LifeCycleTest, AnInstanceKeepsItsLocalOrItsWorldPosition) {
  root->SetLocalPosition({10});
  const auto original = std::make_shared<SceneNode>("Tree");
  original->SetLocalPosition({1});
  EXPECT_EQ(original->Instantiate({child})->Position().X, 11);
  // Under a parent at X = 10, the local position 1 gives 10 + 1 = 11, while in world space the
  // instance stays at 1.
  EXPECT_EQ(original->Instantiate({child, /*InstantiateInWorldSpace=*/true})->Position().X, 1);
  EXPECT_EQ(child->Children().back()->Name(), "Tree(Clone)");
}

// The coroutine keeps a reference and not a copy, so the caller's flag must outlive it.
Base::Task<int> Answer(const bool& isReady) {
  co_await Base::WaitUntil([&] { return isReady; });
  co_return 42;
}

Routine Ask(const bool& isReady) {
  // Runs when the coroutine's frame is destroyed, whether it finished, threw or was cut off while
  // suspended.
  const Base::ScopeExit end([] { calls.push_back("unwound"); });
  calls.push_back("begun");
  const int answer = co_await Answer(isReady);
  calls.push_back(std::to_string(answer));
  co_await NextFrame();
  throw std::runtime_error("broken");
}

class Plain final : public Component {};

TEST_F(LifeCycleTest, ARoutineAwaitsTasksAFrameAtATimeAndReportsItsError) {
  bool isReady = false;
  const RoutineHandle routine = root->AddComponent<Plain>()->StartRoutine(Ask(isReady));
  app.Step(2);
  EXPECT_THAT(TakeCalls(), ElementsAre("begun"));
  isReady = true;
  app.Step();
  EXPECT_THAT(TakeCalls(), ElementsAre("42"));
  app.Step();
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_THAT(console.Messages(), ElementsAre("runtime_error: broken"));
}

TEST_F(LifeCycleTest, ASuspendedRoutineEndsWithItsComponent) {
  bool isReady = false;
  child->AddComponent<Plain>()->StartRoutine(Ask(isReady));
  root->Destroy();
  app.Step();
  // Would let the routine go on to "42" if it were still waiting.
  isReady = true;
  app.Step();
  EXPECT_THAT(calls, ElementsAre("begun", "unwound"));
}

}  // namespace
}  // namespace Engine
