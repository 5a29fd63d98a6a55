/*
 * Runs a long random mix of requests, releases, cancellations, restarts and faults, then checks
 * that nothing is still held. Act() picks one action by weight, and Maybe() lets nearly every
 * callback start another, so the manager is entered again at awkward moments. What callbacks
 * deliver is stored in lists from which later actions pick. Stop() ends the mix and gives
 * everything back, either piece by piece or through a soft reset, depending on the seed.
 */
#include <random>

#include "assets_fixture.h"
#include "content/assets/caching/asset_cache_controller.h"
#include "content/assets/caching/asset_preload_controller.h"
#include "content/assets/routing/background_download_batcher.h"
#include "platform/base/scope_exit.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

// Does whatever a game can, in an order that the seed gives, also from inside every callback.
class MixedUse : public AssetsTest, public testing::WithParamInterface<int> {
 protected:
  MixedUse() {
    context.BackgroundDownloadBatcher = batcher;
    observer->Then = [this](auto, auto&) { Maybe(); };
    TreeScript::Then = [this](auto) { Maybe(); };
    Restart();
  }

  void Act() {
    ++_depth;
    // Undoes the count on every one of the early returns below, and also if an action throws.
    const Base::ScopeExit leave([this] { --_depth; });
    // Out of 100 rolls, 45 issue a request, 25 use a handle, 12 cancel or retry, 17 disturb
    // something, and the last one restarts or resets.
    const int roll = Below(100);
    if (roll < 45) return Issue();
    if (roll < 70) return UseHandle();
    if (roll < 82) return CancelOrRetry();
    if (roll < 99) return Disturb();
    if (IsTidy() && Below(2) == 0) return Restart();
    if (IsTidy()) ReleaseEverything();
    AssetManager::SoftReset();
    // Issued between two resets, a request meets a manager that has been reset and not initialized
    // again.
    if (Below(3) == 0) Issue();
    AssetManager::SoftReset();
    Restart();
  }

  void Stop() {
    // Comes first, so that callbacks run by the steps below start nothing new. Background
    // downloads are then resumed, since paused ones would still be waiting after Settle().
    _isStopped = true;
    content.Server().ClearFaults();
    AssetManager::SetBackgroundDownloadingActive(true);
    Settle();
    for (const ResourceHandlePtr& clone : _clones) clone->Release();
    IsTidy() ? ReleaseEverything() : AssetManager::SoftReset();
  }

  // The limit must not be 0, as the remainder would be undefined; Pick() tests for an empty list
  // before it calls this.
  int Below(std::size_t limit) { return static_cast<int>(_random() % limit); }

  const std::shared_ptr<BackgroundDownloadBatcher> batcher =
      std::make_shared<BackgroundDownloadBatcher>();
  int deliveries = 0;

 private:
  // A tidy game releases what it was given, where the other leaves that to a last soft reset, which
  // would hide a lost reference. Only the tidy one can afford to replace a system without a reset.
  bool IsTidy() const { return GetParam() % 2 == 0; }

  // With 20 elements it picks an index from 12 to 19. An empty list gives a default value, such as
  // a null pointer, which the callers have to test for.
  template <class T>
  T Pick(const std::vector<T>& from) {
    // One of the latest, which are likelier to be still of use.
    return from.empty() ? T()
                        : from[from.size() - 1 - Below(std::min<std::size_t>(from.size(), 8))];
  }

  void ReleaseEverything() {
    // The list is taken out of the member first, because a release may call back into Act(), which
    // can add to `_collections` or empty it during the loop.
    for (const ResourceCollection& assets : std::exchange(_collections, {})) assets.ReleaseAll();
    Engine::Application::LowMemory().Raise();
  }

  void Maybe() {
    // Goes on in one case out of six. The bound on the depth keeps callbacks within callbacks to
    // four actions at most.
    if (!_isStopped && _depth < 4 && Below(6) == 0) Act();
  }

  void Restart() {
    // One restart in four goes without a cache.
    context.AssetCache = Below(4) ? std::make_shared<AssetCacheController>() : nullptr;
    context.AssetPreloader = _preloader = std::make_shared<AssetPreloadController<int>>();
    // With the bundles gone from the cache, the faults have transfers to strike.
    std::error_code inUse;
    // The overload with an error code does not throw when files cannot be removed, which may
    // happen while bundles are in use.
    std::filesystem::remove_all(content.CacheDir() / "bundles", inUse);
    AssetManager::Initialize(context, [this] {
      _hasKeys = true;
      SetQueueLimit(1 + Below(3));
    });
    for (const auto* event : {&Events::AssetEvents::OnBackgroundDownloadStatusChanged,
                              &Events::AssetEvents::OnBackgroundDownloadProgressUpdated,
                              &Events::AssetEvents::OnBlockingLoadStatusChanged,
                              &Events::AssetEvents::OnBlockingLoadProgressUpdated}) {
      AssetManager::Events().Subscribe(*event, this, [this](const AssetDownloadEventData& data) {
        // Written as two comparisons that must hold, so a progress that is not a number fails too.
        EXPECT_TRUE(data.NormalizedPercentComplete >= 0 && data.NormalizedPercentComplete <= 1);
        Maybe();
      });
    }
  }

  void Issue() {
    // The flag is set by the first Initialize() that reports back and is never cleared. After a
    // later restart, requests can therefore be issued before its callback has come.
    if (!_hasKeys) return;
    Keys keys(1 + Below(3));
    for (auto& key : keys) {
      // The list has eight entries, as many as Pick() chooses among, so all can be drawn and
      // "Tree" comes up three times in eight.
      key = Pick(Keys{"a", "b", "Letters", "Bark", "Local", "Tree", "Tree", "Tree"});
    }
    AssetRequestInitData data = Below(3) ? AsInstance() : AssetRequestInitData();
    data.ErrorCallback = [this](auto&, auto&) { Maybe(); };
    data.CompleteCallback = [this](const ResourceCollection& assets, auto&) {
      ++deliveries;
      if (!assets.IsNullOrEmpty()) _collections.push_back(assets);
      Maybe();
    };
    const auto get = GetOf(keys, data);
    const auto download = DownloadOf(keys, data);
    const int kind = Below(8);
    // Stored before it is issued, so that a callback that runs within the call can already cancel
    // the request.
    kind < 5 ? _requests.push_back(get) : _requests.push_back(download);
    if (kind < 3) AssetManager::GetAssetsAsync(get);
    if (kind == 3) AssetManager::GetAssetsBlockingAsync(get);
    if (kind == 4) AssetManager::PreloadAssetsAsync(get, Below(2), {Below(3) > 0});
    if (kind == 5) AssetManager::DownloadAssetsAsync(download);
    if (kind == 6) AssetManager::DownloadAssetsBlockingAsync(download);
    if (kind == 7) AssetManager::DownloadAssetsBackgroundAsync(download);
  }

  void UseHandle() {
    // A copy, not a reference: the actions below may run callbacks that change `_collections`.
    const ResourceCollection assets = Pick(_collections);
    const ResourceHandlePtr handle = Pick(Pick(assets.Values()));
    const int kind = Below(4);
    // An empty collection gives a null handle and ends up here, where releasing it again must do
    // no harm.
    if (!handle || kind == 0) return assets.ReleaseAll();
    if (kind == 1) return handle->Release();
    if (const auto clone = handle->Clone()) _clones.push_back(clone);
  }

  void CancelOrRetry() {
    const auto request = Pick(_requests);
    const ObservedRequest failed = Pick(observer->Failed);
    const int kind = Below(3);
    if (kind == 0 && request) request->Cancel();
    if (kind == 1 && failed) AssetManager::RetryRequest(failed);
    if (kind == 2 && failed) failed->OnRequestCannotBeRecovered();
  }

  void Disturb() {
    // The copy keeps the preloader alive if a callback restarts everything and replaces the member
    // in the middle of a call.
    const auto preloader = _preloader;
    const int kind = Below(8);
    if (kind == 0) Engine::Application::LowMemory().Raise();
    if (kind == 1) preloader->StateEntered(Below(2));
    if (kind == 2) preloader->StateExited(Below(2));
    if (kind == 3) AssetManager::SetBackgroundDownloadingActive(Below(3) > 0);
    if (kind == 4) AssetManager::BroadcastProgress();
    if (kind < 5) return;
    const Fault fault = Pick(std::vector{Fault::NotFound, Fault::CutShort, Fault::Altered});
    content.Server().SetFault(".bundle", fault, 1 + Below(3));
  }

  // The seed fixes the draws but not the timing of transfers, so two runs with one seed can still
  // differ.
  std::mt19937 _random{static_cast<unsigned>(GetParam())};
  std::shared_ptr<AssetPreloadController<int>> _preloader;
  std::vector<std::shared_ptr<AssetRequest>> _requests;
  std::vector<ResourceCollection> _collections;
  ResourceHandleList _clones;
  int _depth = 0;
  bool _hasKeys = false;
  bool _isStopped = false;
};

TEST_P(MixedUse, LeavesNothingBehind) {
  // Transfers take as long as they take, so it goes on until every kind of outcome has come about.
  int actions = 0;
  content.StepUntil([&] {
    // From 0 to 3 actions for each step, so that some steps pass without new work.
    for (int more = Below(4); more > 0; --more, ++actions) Act();
    return actions > 1500 && deliveries > 200 && observer->Failed.size() > 10;
  });
  Stop();

  ExpectNothingHeld();
  EXPECT_EQ(batcher->RemainingBytesToDownload(), 0);
  EXPECT_THAT(console.Messages(Engine::LogType::Exception), IsEmpty());
}

// The end of the range is excluded: the seeds are 1 to 4, of which 2 and 4 play the tidy game.
INSTANTIATE_TEST_SUITE_P(Seed, MixedUse, testing::Range(1, 5));

}  // namespace
}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
