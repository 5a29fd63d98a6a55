/*
 * Checks how load operations count references, finish, and pass on failures, progress and events,
 * with a provider whose loads wait until the test raises a gate. Load and At build requests for
 * that provider, and the Operations fixture registers a new one for its tests. The number of
 * raises sets how far a chain of dependent loads gets, which lets a test look at a load halfway.
 * Two shorter groups cover metric scopes and the cached values of runtime properties.
 */
#include "content/resources/operation.h"

#include <gmock/gmock.h>

#include "content/resources/metric_hooks.h"
#include "content/resources/resource_manager.h"
#include "content/resources/runtime_properties.h"
#include "platform/base/errors.h"
#include "platform/base/strings.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/routine.h"
#include "support/allocations.h"
#include "support/console_capture.h"

namespace Vantory {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Its loads end when the test opens the gate. A key that begins with "bad" fails.
struct GateProvider : IResourceProvider {
  Base::Task<std::any> Provide(LoadOperation& load) override {
    // Dependencies come first, so a raise wakes the loads already at the gate and not those still
    // behind a dependency: Load("a", {At("base")}) needs two raises.
    co_await load.LoadDependencies();
    co_await load.WaitForEvent(Gate);
    const std::string& key = load.Location()->PrimaryKey();
    if (key.starts_with("bad")) throw std::runtime_error(key + " broke");
    co_return key;
  }
  void Release(const std::any& resource) override {
    Released.push_back(std::any_cast<std::string>(resource));
  }
  std::string SharingKey(const ResourceLocation& location) const override {
    return location.PrimaryKey();
  }

  Base::Event<> Gate;
  std::vector<std::string> Released;
};

LocationPtr At(const std::string& key, LocationList dependencies = {}) {
  return std::make_shared<ResourceLocation>(key, key, "Gate", Reflection::TypeOf<std::string>(),
                                            std::move(dependencies));
}

Handle<std::string> Load(const std::string& key, LocationList dependencies = {}) {
  return Handle<std::string>(ResourceManager::ProvideResource(At(key, std::move(dependencies))));
}

class Operations : public testing::Test {
 protected:
  // provider is declared below, but members are initialized before this body runs.
  Operations() { ResourceManager::AddProvider("Gate", provider); }

  std::shared_ptr<GateProvider> provider = std::make_shared<GateProvider>();
  Testing::ConsoleCapture console;
};

TEST_F(Operations, CopiesShareOneReferenceAndEachLoadHasItsOwn) {
  const auto first = Load("a", {At("base")});
  const OperationHandle copy = first;
  const auto second = Load("a");
  provider->Gate.Raise();
  provider->Gate.Raise();

  copy.Release();
  // copy has already given up the shared reference, so this release must not take the one that
  // second holds.
  first.Release();
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(first.Result(), "");
  EXPECT_THROW(static_cast<void>(first.Acquire()), Base::InvalidOperationError);
  EXPECT_EQ(second.Result(), "a");
  EXPECT_THAT(provider->Released, IsEmpty());

  second.Release();
  // The load goes before the dependency it was built on.
  EXPECT_THAT(provider->Released, ElementsAre("a", "base"));
  EXPECT_FALSE(ScopedHandle(Load("a"))->IsDone());
  provider->Gate.Raise();
}

TEST_F(Operations, CallbacksMayReleaseAndThrow) {
  const auto first = Load("a");
  const auto released = first.Acquire();
  const auto automatic = first.Acquire();
  std::vector<std::string> heard;
  automatic.ReleaseWhenDone();
  // This callback runs first and ends the references of first and released, so the callback of
  // released is not heard. automatic has its own reference and still reads "a", although its
  // release on completion was asked for before its callback was added. The throw is logged and
  // does not stop the others.
  first.OnCompleted([&](const Handle<std::string>& done) {
    done.Release();
    released.Release();
    throw std::runtime_error("from a callback");
  });
  released.OnCompleted([&](const auto&) { heard.push_back("released"); });
  automatic.OnCompleted([&](const Handle<std::string>& done) { heard.push_back(done.Result()); });

  provider->Gate.Raise();
  EXPECT_THAT(heard, ElementsAre("a"));
  EXPECT_THAT(provider->Released, ElementsAre("a"));
  EXPECT_EQ(console.Messages(Engine::LogType::Exception).size(), 1u);
}

TEST_F(Operations, AFailureIsReportedOnceAndTheNextLoadStartsAfresh) {
  std::vector<std::string> reports;
  Diagnostics::SetExceptionHandler([&](const OperationHandle& failed, const auto& error) {
    reports.push_back(failed.DebugName() + ": " + Base::MessageOf(error));
  });
  const ScopedHandle group(
      ResourceManager::ProvideResources<std::string>({At("good"), At("top", {At("bad")})}));
  provider->Gate.Raise();

  EXPECT_EQ(group->Status(), OperationStatus::Failed);
  EXPECT_EQ(group->ErrorMessage(), "bad broke");
  // The error reaches the group through "top", but it is reported for the operation where it
  // arose.
  EXPECT_THAT(reports, ElementsAre("Load(bad): bad broke"));
  // The group still holds "good", so nothing is released yet.
  EXPECT_THAT(provider->Released, IsEmpty());
  EXPECT_FALSE(ScopedHandle(Load("bad"))->IsDone());

  const DepotLoggerScope silence;
  provider->Gate.Raise();
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Operations, ProgressFollowsTheDependencies) {
  const ScopedHandle loaded(Load("a"));
  provider->Gate.Raise();
  const ScopedHandle group(
      ResourceManager::ProvideResources<std::string>({At("a"), At("b", {At("a"), At("c")})}));
  // "a" is done and counts 1. "b" counts 0.5, as one of its two dependencies is done. That gives
  // (1 + 0.5) / 2 = 0.75.
  EXPECT_FLOAT_EQ(group->PercentComplete(), 0.75f);
  provider->Gate.Raise();
  provider->Gate.Raise();
  EXPECT_THAT(group->Result(), ElementsAre("a", "b"));
}

// The key is taken by value because the routine outlives the call that started it, while result
// must outlive the routine. Stopping the routine destroys the handle in its frame, which gives up
// the load.
Engine::Routine LoadInto(std::string key, std::string& result) {
  const ScopedHandle load(Load(key));
  co_await *load;
  result = load->Result();
}

TEST_F(Operations, ARoutineAwaitsAHandleAndMayBeStoppedMeanwhile) {
  std::string finished;
  std::string stopped;
  Engine::RoutineScheduler::Start(LoadInto("finished", finished));
  Engine::RoutineScheduler::Start(LoadInto("stopped", stopped)).Stop();
  provider->Gate.Raise();
  Engine::FrameLoop::Step(0);

  EXPECT_EQ(finished + stopped, "finished");
  // "stopped" has no holder left when the gate opens and goes at once. "finished" is held until
  // the frame step resumes its routine.
  EXPECT_THAT(provider->Released, ElementsAre("stopped", "finished"));
}

TEST_F(Operations, LoadsRaiseMetricsAndDiagnosticEvents) {
  std::vector<std::string> events;
  const auto record = [&](std::string_view name, MetricHooks::Tags tags) {
    events.push_back(std::string(name) + " [" + Base::Join(tags, " ") + "]");
  };
  MetricHooks::StartCallbackHook().Subscribe(record);
  MetricHooks::EndCallbackHook().Subscribe(record);
  Diagnostics::Events().Subscribe([&](const DiagnosticEvent& event) {
    if (event.DebugName == "Load(a)") events.push_back(Base::EnumName(event.Type));
  });

  Load("a", {At("b")}).ReleaseWhenDone();
  provider->Gate.Raise();
  provider->Gate.Raise();
  EXPECT_THAT(events, ElementsAre("Started", "GateProvider:Load:a []", "GateProvider:Load:b []",
                                  "GateProvider:AwaitingDependency:Load(b) []",
                                  "GateProvider:Load:b [AssetLoad AssetLoad-Sync]",
                                  "GateProvider:Load:a [AssetLoad AssetLoad-Sync]", "Succeeded",
                                  "Destroyed"));
}

TEST(MetricHooks, AScopeEndsOnceAndWithoutHandlersNothingIsAllocated) {
  int ends = 0;
  const auto token = MetricHooks::EndCallbackHook().Subscribe([&](auto, auto) { ++ends; });
  // The scope is disposed and then destroyed at the end of the statement, yet it ends once.
  MetricHooks::Scope("work").Dispose();
  EXPECT_EQ(ends, 1);

  MetricHooks::EndCallbackHook().Unsubscribe(token);
  // A string built from this name would need the heap, so a count of 0 shows that none is built.
  const auto raise = [&] { MetricHooks::End(token, "a name too long for a short string", {}); };
  EXPECT_EQ(Testing::CountAllocations(raise), 0u);
}

TEST(RuntimeProperties, AValueIsKeptUntilTheValuesAreCleared) {
  std::string server = "one{Server}";
  RuntimeProperties::Register("Server", [&] { return server; });
  // The inner {Server} is replaced. Stray braces and unknown names stay as they are, and the
  // "{Server}" inside the value is not resolved again.
  EXPECT_EQ(RuntimeProperties::Resolve("}{{Server}/{Unknown}/{"), "}{one{Server}/{Unknown}/{");

  server = "two";
  EXPECT_EQ(RuntimeProperties::Resolve("{Server}"), "one{Server}");
  RuntimeProperties::ClearCachedPropertyValues();
  EXPECT_EQ(RuntimeProperties::Resolve("{Server}"), "two");
}

}  // namespace
}  // namespace Vantory
