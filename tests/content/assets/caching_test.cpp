/*
 * Checks assets that are kept after their use or ahead of it: released instances that the cache
 * parks for a later get, and preloads that are held for a Stage. Both controllers go into the
 * context before Start, so the tests reach them through ordinary AssetManager calls, and the last
 * two work on an AssetCacheStore directly. A kept asset is told from a fresh load by a get that
 * completes within its call, or by getting the same node back.
 */
#include "assets_fixture.h"
#include "content/assets/caching/asset_cache_controller.h"
#include "content/assets/caching/asset_preload_controller.h"
#include "platform/engine/scene.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

// The preloader is a template over this type. An owner of another type, such as the int 1, ends in
// std::bad_cast.
enum class Stage { Menu, Battle };

class Caching : public AssetsTest {
 protected:
  Caching() {
    context.AssetCache = cache;
    context.AssetPreloader = preloader;
    Start();
  }

  void Preload(const Keys& keys, Stage owner, bool includeDownloads = true) {
    AssetManager::PreloadAssetsAsync(GetOf(keys, Noting()), owner, {includeDownloads});
  }

  // Whether a get completes before it returns, as it does for what is loaded.
  static bool IsAtHand(const std::string& key) {
    const auto request = AssetManager::GetAssetsAsync(GetOf({key}));
    // Stops a get that is still loading from completing later. One that is already complete keeps
    // its assets, which are released next, so the check leaves no reference behind.
    request->Cancel();
    if (request->IsComplete()) request->ResourceCollection()->ReleaseAll();
    return request->IsComplete();
  }

  const std::shared_ptr<AssetCacheController> cache = std::make_shared<AssetCacheController>();
  const std::shared_ptr<AssetPreloadController<Stage>> preloader =
      std::make_shared<AssetPreloadController<Stage>>();
};

TEST_F(Caching, ReleasedInstancesAreParkedOnceAndComeBackInOrder) {
  const auto parent = Engine::SceneNode::Create("Wood");
  const auto first = Get({"Tree", "Tree"}, AsInstance(parent))["Tree"];
  // Listed in the order of release below, the reverse of the order in which they were delivered.
  const std::vector nodes = {first[1]->GO(), first[0]->GO()};
  AssetManager::ReleaseHandle(static_cast<ResourceHandle&>(*first[1]));
  // Releases the same instance a second time. It must not be parked twice, or two of the gets
  // below would share a node.
  first[1]->Release();
  first[0]->Release();
  content.Step();
  EXPECT_TRUE(nodes[0]->IsAlive() && !nodes[0]->ActiveSelf() && !nodes[0]->Parent());

  const auto again = Get({"Tree", "Tree", "Tree"}, AsInstance());
  // The instance released first comes back first. Two were parked and three are asked for, so the
  // third has to be new.
  EXPECT_EQ(again["Tree"][0]->GO(), nodes[0]);
  EXPECT_EQ(again["Tree"][1]->GO(), nodes[1]);
  EXPECT_THAT(nodes, testing::Not(testing::Contains(again["Tree"][2]->GO())));
  EXPECT_TRUE(nodes[0]->ActiveInHierarchy());
  EXPECT_TRUE(Vantory::ReleaseInstance(*nodes[0]));

  again.ReleaseAll();
  // The cache still holds the parked instances, which ExpectNothingHeld would otherwise find.
  cache->CleanupCurrentStateCache();
  ExpectNothingHeld();
}

TEST_F(Caching, AParkedInstanceThatDiedWithItsSceneIsNotHandedOut) {
  Get({"Tree"}, AsInstance()).ReleaseAll();
  // Destroys the parked node while the cache still has it on record.
  Engine::Scene::Active()->Unload();
  content.Step();

  EXPECT_TRUE(Get({"Tree"}, AsInstance()).GetFirst("Tree")->GO()->ActiveInHierarchy());
  // The division counts whole clones. A result of 2 would mean that the dead instance is still
  // being counted.
  EXPECT_EQ(factory->AllocationMonitor().CurrentMemoryUsage() / TreeCloneSize, 1);
}

TEST_F(Caching, APreloadIsHandedOverOnlyWhileItsStateIsActive) {
  Preload({"a"}, Stage::Battle);
  Settle();
  EXPECT_THAT(calls, ElementsAre("complete"));
  // Asked twice, because IsAtHand releases what it gets: had the preloader given its own reference
  // away, the second get would have to load.
  EXPECT_TRUE(IsAtHand("a") && IsAtHand("a")) << "The preloader keeps its own reference.";

  preloader->StateEntered(Stage::Battle);
  // With the state active, the get takes over the preloader's reference and releases it, so
  // nothing is held below although the state was never left.
  EXPECT_TRUE(IsAtHand("a"));
  ExpectNothingHeld();
  EXPECT_THROW(AssetManager::PreloadAssetsAsync(GetOf({"a"}), 1, {}), std::bad_cast);
}

TEST_F(Caching, APreloadEndsEvenWhenItsLoadsAreTakenOrReleasedMeanwhile) {
  preloader->StateEntered(Stage::Menu);
  Preload({"a", "b"}, Stage::Menu);
  // Takes "a" while it is still loading. Leaving the state then releases "b", and the preload must
  // still call back once.
  const auto taker = AssetManager::GetAssetsAsync(GetOf({"a"}));
  preloader->StateExited(Stage::Menu);
  Settle();

  EXPECT_THAT(calls, ElementsAre("complete"));
  EXPECT_EQ(taker->ResourceCollection()->GetFirst("a")->Name(), "a");
  taker->ResourceCollection()->ReleaseAll();
  ExpectNothingHeld();
}

TEST_F(Caching, LeavingTheStateFromAnImmediateCallbackReleasesThePreload) {
  // With "a" already loaded, the callback runs before PreloadAssetsAsync returns, so the state is
  // left while the preload is still being set up.
  const auto held = Get({"a"});
  const auto leave = [&](const auto&, const auto&) { preloader->StateExited(Stage::Menu); };
  AssetManager::PreloadAssetsAsync(GetOf({"a"}, {leave}), Stage::Menu, {true});
  held.ReleaseAll();
  ExpectNothingHeld();
}

TEST_F(Caching, WithoutDownloadsAPreloadLoadsOnlyWhatIsOnTheDevice) {
  Preload({"a", "b"}, Stage::Menu, /*includeDownloads=*/false);
  // A preload without keys completes, whereas a download without assets throws.
  Preload({}, Stage::Menu);
  EXPECT_THAT(calls, ElementsAre("complete", "complete"));

  Preload({"a", "Local"}, Stage::Menu, /*includeDownloads=*/false);
  Settle();
  // "Local" ships with the application and "a" is left out, so the server is not asked for a
  // bundle.
  EXPECT_THAT(content.BundleRequests(), IsEmpty());
  EXPECT_TRUE(IsAtHand("Local"));
}

TEST_F(Caching, AFailedPreloadCallsBackIsNotRetriedAndSpoilsNoLaterGet) {
  ObservedRequest preload;
  // The failure of a preload is not told to observers, so the request is caught when it is
  // created.
  observer->Then = [&](auto, const ObservedRequest& request) { preload = request; };
  preloader->StateEntered(Stage::Menu);
  content.Server().SetFault("a.bundle", Fault::NotFound, 1);
  Preload({"a"}, Stage::Menu);
  Settle();
  AssetManager::RetryRequest(preload);

  EXPECT_THAT(calls, ElementsAre(HasSubstr("error: Could not download")));
  EXPECT_THAT(observer->Heard, ElementsAre("created Preload Medium"));
  EXPECT_EQ(Logged().back(),
            "Assets: Encountered an unfamiliar request type: {RequestType}|Preload");
  // The fault was set for one request. This get succeeds only if the failed load is not handed to
  // it from the active state.
  Get({"a"}).ReleaseAll();
  ExpectNothingHeld();
}

TEST_F(Caching, LowMemoryEmptiesBothCaches) {
  Get({"Tree"}, AsInstance()).ReleaseAll();
  Preload({"a"}, Stage::Menu);
  // Neither state is entered, so low memory must release preloads whether or not their state is
  // active.
  Preload({"b"}, Stage::Battle);
  Settle();
  Engine::Application::LowMemory().Raise();
  ExpectNothingHeld();
}

TEST_F(Caching, AStoreMayBeDestroyedByWhatLowMemoryReleases) {
  auto store = std::make_unique<AssetCacheStore<Stage>>();
  for (const auto& [state, key] : {std::pair(Stage::Menu, "a"), std::pair(Stage::Battle, "b")}) {
    const Vantory::LocationPtr location = Vantory::Locate(key).at(0);
    store->RegisterAssetResource(state, location, Vantory::LoadAssetAsync(location));
  }
  Settle();
  // Subscribed only after Settle, so the first event comes from the release on low memory, and the
  // store is destroyed while it is still emptying itself. Later events reset a null pointer, which
  // does nothing.
  const Base::ScopedSubscription watch =
      Vantory::Diagnostics::Events().Subscribe([&](const auto&) { store.reset(); });
  Engine::Application::LowMemory().Raise();
  ExpectNothingHeld();
}

TEST_F(Caching, OnlyTheFirstActiveStateThatHasTheLocationIsAsked) {
  AssetCacheStore<Stage> store;
  store.ActiveStates() = {Stage::Battle, Stage::Menu};
  const Vantory::LocationPtr location = Vantory::Locate("a").at(0);
  const Vantory::ScopedHandle load(Vantory::LoadAssetAsync(location));
  store.RegisterAssetResource(Stage::Menu, location, *load);
  store.RegisterAssetResource(Stage::Battle, location, {});

  Vantory::LocationList remaining;
  // The first lookup finds Battle, whose handle is empty, so the location goes to `remaining` and
  // Menu is not tried. That used up Battle's entry, so the second lookup reaches Menu and gets the
  // load.
  EXPECT_THAT(store.WithdrawHandlesForActiveState({location, location}, remaining),
              ElementsAre(*load));
  EXPECT_THAT(remaining, ElementsAre(location));
  EXPECT_THAT(store.FetchStoreContents(), IsEmpty());
}

}  // namespace
}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
