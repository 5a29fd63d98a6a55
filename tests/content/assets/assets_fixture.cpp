/*
 * Sets up what the asset tests run on and watches it for anything left over. Release describes the
 * bundles, and the AssetsTest constructor connects the observer, the instance factory and a
 * subscription to the diagnostic events. Those events keep a count of running operations, which
 * Settle waits on, and a map of live ones, which ExpectNothingHeld wants empty. The count holds
 * only as long as an operation sends one Started and one other event before Destroyed. NotingLog
 * writes what the system logs into the list behind Logged().
 */
#include "assets_fixture.h"

#include "content/resources/resource_manager.h"
#include "logging/api/provider.h"
#include "platform/engine/scene.h"
#include "platform/reflection/describe.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

namespace Api = ::Vell::Logging::Api;

// Provider, factory and logger are one object with one _name, so a line carries the category that
// was asked for last.
class NotingLog : public Api::ILogServiceProvider, Api::ILoggerFactory, Api::ILogger {
  ILoggerFactory& LoggerFactory() override { return *this; }

  ILogger& GetLogger(std::string_view name) override { return _name = name, *this; }
  ILogger& GetLogger(const Reflection::Type& type) override { return GetLogger(type.Name()); }
  ILogger& GetLogger(Base::FormatArg category) override {
    std::string name;
    category.AppendTo(name);
    return GetLogger(name);
  }

  void Log(Api::Level, std::string_view message, Base::FormatArgs args) override {
    // The placeholders stay unfilled and the arguments follow, as in "Assets: Encountered an
    // unfamiliar request type: {RequestType}|Preload". Tests can thus match the template and the
    // values separately.
    std::string& line = Logged().emplace_back(_name + ": " + std::string(message));
    for (const Base::FormatArg& arg : args) arg.AppendTo(line += '|');
  }
  void LogException(const std::exception&, std::string_view message) override {
    // The exception itself does not get into the line, only the message.
    Log(Api::Level::Error, message, {});
  }

  std::string _name;
};

TIDEWELL_DESCRIBE(NotingLog).Implements<Api::ILogServiceProvider>();
// Release names this component by a string in the template, so the type has to be known to
// reflection.
TIDEWELL_DESCRIBE(TreeScript).Extends<Engine::Component>();

}  // namespace

// A static list, since NotingLog is not made by the fixture and has no pointer to it.
std::vector<std::string>& Logged() {
  static std::vector<std::string> lines;
  return lines;
}

void NotingObserver::NotifyAssetRequestCreated(const ObservedRequest& request) {
  Note("created", request);
}

void NotingObserver::NotifyAssetRequestCompleted(const ObservedRequest& request) {
  Note("completed", request);
}

void NotingObserver::NotifyAssetRequestFailed(const ObservedRequest& request) {
  // Stored before Note, which calls Then: a hook such as that of RetryOnce already counts this
  // failure.
  Failed.push_back(request);
  Note("failed", request);
}

void NotingObserver::NotifyAssetRequestProgress(const ObservedRequest& request) {
  // Kept out of Heard, so that exact lists of events need not allow for progress.
  Progress.push_back(request->NormalizedRequestProgress());
  if (Then) Then("progress", request);
}

void NotingObserver::Note(std::string_view what, const ObservedRequest& request) {
  Heard.push_back(Base::Format("{0} {1} {2}", what, request->RequestType(), request->Priority()));
  if (Then) Then(what, request);
}

// The suffix changes contents but no names: Release("2") gives "a" the bytes "a2". That lets a
// test tell which release it has loaded.
Pack::Manifest AssetsTest::Release(const std::string& suffix) {
  Pack::Asset tree = TemplateAsset("Tree", R"({"Name": "Tree [Template]", "Children": [{}],
      "Components": [{"Type": "Packages.Vell.Corvay.VantoryAssets.Runtime.TreeScript"}]})");
  // A known size per clone lets tests work out from the memory in use how many instances are
  // counted.
  tree.CloneSize = TreeCloneSize;
  Pack::Manifest manifest{
      .Bundles = {{.Name = "bark", .Assets = {TextureAsset("Bark", 3, 2)}},
                  {.Name = "tree", .Assets = {tree, SceneAsset("Level")}, .Dependencies = {"bark"}},
                  {.Name = "local",
                   .Assets = {BytesAsset("Local", "here" + suffix)},
                   .Labels = {"PackageInBuild"},
                   .Packaged = true}}};
  for (const std::string key : {"a", "b", "c", "d", "e", "f"}) {
    manifest.Bundles.push_back({.Name = key,
                                .Assets = {BytesAsset(key, key + suffix)},
                                .Labels = {"Letters"},
                                .Compressed = false});
  }
  return manifest;
}

AssetRequestInitData AssetsTest::AsInstance(std::shared_ptr<Engine::SceneNode> parent) {
  return {nullptr, nullptr, Engine::InstantiationParameters{std::move(parent)}, true};
}

// Starts nothing, so a test or a derived constructor can still change `context` before it calls
// Start.
AssetsTest::AssetsTest() {
  context.CustomAssetSystemObservers = {observer};
  Vantory::SetInstanceProvider(factory);
  Vantory::ResourceManager::SetExternalAllocationReporter(factory->ExternalAllocationReporter());
  _watch = Vantory::Diagnostics::Events().Subscribe([this](const Vantory::DiagnosticEvent& event) {
    using enum Vantory::DiagnosticEventType;
    // Only ends the operation's life. It was taken off the running count by an earlier event.
    if (event.Type == Destroyed) return static_cast<void>(_liveOperations.erase(event.OperationId));
    // A load that starts and completes takes the count from 0 to 1 and back to 0, while its entry
    // in the map stays until it is destroyed.
    _runningOperations += event.Type == Started ? 1 : -1;
    // The content system keeps that one for the rest of the process.
    if (event.DebugName != "SweepCache") _liveOperations[event.OperationId] = event.DebugName;
  });
}

AssetRequestInitData AssetsTest::Noting() {
  return {[this](const IResourceCollection&, const std::any&) { calls.push_back("complete"); },
          [this](const IResourceError& error, const std::any&) {
            calls.push_back("error: " + error.ErrorMessage());
          }};
}

std::shared_ptr<GetAssetRequest> AssetsTest::GetOf(const Keys& keys, AssetRequestInitData data) {
  return AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>(keys, nullptr, std::move(data));
}

std::shared_ptr<DownloadAssetRequest> AssetsTest::DownloadOf(const Keys& keys,
                                                             AssetRequestInitData data) {
  return AssetRequestFactory::GenerateAssetRequest<DownloadAssetRequest>(keys, nullptr,
                                                                         std::move(data));
}

ResourceCollection AssetsTest::Get(const Keys& keys, AssetRequestInitData data) {
  const auto request = AssetManager::GetAssetsAsync(GetOf(keys, std::move(data)));
  // A failed request does not complete by itself, so this suits only loads that are expected to
  // succeed.
  content.StepUntil([&] { return request->IsComplete(); });
  return request->ResourceCollection().value();
}

void AssetsTest::Settle() {
  content.StepUntil([this] { return _runningOperations == 0; });
  content.Step();
}

void AssetsTest::SetQueueLimit(int limit) {
  settings->ParallelRequests = limit;
  // Raised after the new value is stored, so that handlers read the new one.
  settings->OnValuesChanged().Raise();
}

void AssetsTest::ExpectNothingHeld() {
  // Lets running operations end first, so that what is found below is being held and not merely
  // under way.
  Settle();
  Vantory::Reset();
  EXPECT_THAT(_liveOperations, IsEmpty());
  EXPECT_EQ(factory->AllocationMonitor().CurrentMemoryUsage(), 0);
  for (const auto& root : Engine::Scene::AllRoots()) {
    // Looks for part of the name, because the template's node is called "Tree [Template]" and not
    // just "Tree".
    EXPECT_THAT(root->Name(), testing::Not(HasSubstr("Tree")));
  }
  EXPECT_THAT(Logged(), testing::Each(testing::Not(HasSubstr("leak"))));
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
