#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "content/assets/memory/instance_factory.h"
#include "platform/base/format.h"
#include "platform/engine/component.h"
#include "support/console_capture.h"
#include "support/test_assets.h"
#include "support/test_content.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

using namespace Testing;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Vantory::ResourcePriority;

using Keys = std::vector<std::string>;

// What was logged, as "category: message", with the arguments after it behind bars.
std::vector<std::string>& Logged();

// Notes what it hears, as in "failed Get Medium".
struct NotingObserver : IActiveAssetRequestObserver {
  void NotifyAssetRequestCreated(const ObservedRequest& request) override;
  void NotifyAssetRequestCompleted(const ObservedRequest& request) override;
  void NotifyAssetRequestFailed(const ObservedRequest& request) override;
  void NotifyAssetRequestProgress(const ObservedRequest& request) override;

  std::vector<std::string> Heard;  // All but progress.
  std::vector<float> Progress;
  std::vector<ObservedRequest> Failed;

  // Called after each of them, with "created", "completed", "failed" or "progress".
  std::function<void(std::string_view what, const ObservedRequest&)> Then;

 private:
  void Note(std::string_view what, const ObservedRequest& request);
};

// The component of every "Tree".
struct TreeScript : Engine::Component {
  // Called with "create", "enable", "disable" or "destroy".
  static inline std::function<void(std::string_view what)> Then;

  void OnCreate() override { Tell("create"); }
  void OnEnable() override { Tell("enable"); }
  void OnDisable() override { Tell("disable"); }
  void OnDestroy() override { Tell("destroy"); }

  static void Tell(std::string_view what) {
    if (Then) Then(what);
  }
};

// The asset system on real bundles. "a" to "f" are bytes in a bundle each, of one size and under
// the label "Letters". "Tree" is a template whose bundle needs that of the texture "Bark". "Local"
// ships with the application, and "Level" is a scene.
class AssetsTest : public testing::Test {
 protected:
  static constexpr std::int64_t TreeCloneSize = 1'000'000;

  static Pack::Manifest Release(const std::string& suffix = "");
  static AssetRequestInitData AsInstance(std::shared_ptr<Engine::SceneNode> parent = nullptr);

  AssetsTest();
  ~AssetsTest() override { TreeScript::Then = nullptr; }

  void Start() { StartAssets(content, context); }

  // Callbacks that note "complete", or "error: " and the message, in `calls`.
  AssetRequestInitData Noting();

  static std::shared_ptr<GetAssetRequest> GetOf(const Keys& keys, AssetRequestInitData data = {});
  static std::shared_ptr<DownloadAssetRequest> DownloadOf(const Keys& keys,
                                                          AssetRequestInitData data = {});

  // Issues a get, and waits for its assets.
  ResourceCollection Get(const Keys& keys, AssetRequestInitData data = {});

  // Runs frames until no operation is running, and one more.
  void Settle();

  void SetQueueLimit(int limit);

  // That once all has ended, nothing is loaded, alive or counted.
  void ExpectNothingHeld();

  ConsoleCapture console;
  TestContent content{Release()};
  const std::shared_ptr<AssetSettings> settings = std::make_shared<AssetSettings>();
  const std::shared_ptr<NotingObserver> observer = std::make_shared<NotingObserver>();
  const std::shared_ptr<CorvayInstanceFactory> factory = std::make_shared<CorvayInstanceFactory>();
  AssetManagementContext context = PlainAssetContext(settings);
  std::vector<std::string> calls;

 private:
  int _runningOperations = 0;
  std::map<std::uint64_t, std::string> _liveOperations;
  Base::ScopedSubscription _watch;
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
