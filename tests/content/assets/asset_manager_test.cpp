/*
 * Drives the static AssetManager against real bundles from a test server and checks what callers,
 * observers and the log get to see. The Lifecycle tests call Start themselves, so that they can
 * act before the system exists, replace it or reset it, while the Requests tests begin with it
 * running. A typical test issues a request, runs frames through Settle or StepUntil, then compares
 * `calls`, `observer->Heard` and Logged() with exact lists. Many end in ExpectNothingHeld, which
 * finds the operations, memory or nodes that a path did not give back.
 */
#include "assets_fixture.h"
#include "content/assets/routing/location_preparer.h"
#include "content/delivery/request_options.h"
#include "content/updates/content_update_debug.h"
#include "content/webqueue/vell_web_request_queue.h"
#include "platform/base/errors.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

namespace fs = std::filesystem;
using testing::SizeIs;
using testing::StartsWith;
using Vantory::VellWebRequestQueue;

using Lifecycle = AssetsTest;

TEST_F(Lifecycle, NothingWorksBeforeInitialize) {
  EXPECT_THROW(AssetManager::BroadcastProgress(), Base::InvalidOperationError);
  EXPECT_THROW(AssetManager::DoesAssetExistInCatalog("a"), Base::InvalidOperationError);
  EXPECT_THROW(GetOf({"a"}), Base::InvalidOperationError);
  EXPECT_THROW(AssetManager::Initialize({}), Base::NullReferenceError);
  // Comes after the refused Initialize, so it also shows that an empty context leaves no
  // half-started system behind.
  EXPECT_THROW(AssetManager::Events(), Base::InvalidOperationError);
}

TEST_F(Lifecycle, AFailedInitialisationIsLoggedAndCanBeTriedAgain) {
  fs::rename(content.AppDir() / "vantory", content.AppDir() / "away");
  // The callback must not run for a start that failed, so it fails the test if it does. The
  // failure shows only as the one log line below.
  AssetManager::Initialize(context, [] { FAIL(); });
  Settle();
  EXPECT_THAT(Logged(), ElementsAre(AllOf(StartsWith("Assets: "), HasSubstr("|Initialize|"))));

  // The second start uses the same context with no SoftReset in between, so the failed one must
  // not stand in its way.
  fs::rename(content.AppDir() / "away", content.AppDir() / "vantory");
  Start();
  EXPECT_EQ(Get({"a"}).GetFirst("a")->Name(), "a");
}

TEST_F(Lifecycle, TheQueueTakesTheSettingsLimitFromAChangeUntilASoftReset) {
  Start();
  EXPECT_EQ(VellWebRequestQueue::MaxRequests(), 16);
  SetQueueLimit(4);
  EXPECT_EQ(VellWebRequestQueue::MaxRequests(), 4);
  // The change to 5 no longer reaches the queue. A reset cuts the link to the settings but leaves
  // the last limit, 4, and does not go back to 16.
  AssetManager::SoftReset();
  SetQueueLimit(5);
  EXPECT_EQ(VellWebRequestQueue::MaxRequests(), 4);
}

TEST_F(Lifecycle, AReplacedSystemRunsOnWithItsRequestsObserversAndSettings) {
  Start();
  // Only compared by address at the end and not read through, since the second Start may have
  // ended the object.
  const EventManager* const firstEvents = &AssetManager::Events();
  // The stall keeps the request for "a" open across the second Start.
  content.Server().SetFault("a.bundle", Fault::Stalls);
  AssetManager::GetAssetsAsync(GetOf({"a"}, Noting()));

  // This context is made without the fixture's settings and observer, so the lines in `Heard` and
  // the limit of 3 below can only come through what the first start was given.
  context = PlainAssetContext();
  Start();
  content.Server().ClearFaults();
  Settle();
  SetQueueLimit(3);

  EXPECT_NE(&AssetManager::Events(), firstEvents);
  EXPECT_THAT(calls, ElementsAre("complete"));
  EXPECT_THAT(observer->Heard, ElementsAre("created Get Medium", "completed Get Medium"));
  EXPECT_EQ(VellWebRequestQueue::MaxRequests(), 3);
}

TEST_F(Lifecycle, ASoftResetReleasesWhatIsHeldAndWhatIsInFlightInSilence) {
  Start();
  const auto held = Get({"Tree"}, AsInstance()).GetFirst("Tree");
  // Enough for the recorder to have forgotten what it may.
  for (int i = 0; i < 100; ++i) Get({"Tree"}).ReleaseAll();
  // With one request at a time for three bundles, at least two are still waiting when the reset
  // comes, so it has to drop queued work as well as running work.
  SetQueueLimit(1);
  AssetManager::GetAssetsAsync(GetOf({"a", "b"}, Noting()));
  AssetManager::DownloadAssetsAsync(DownloadOf({"c"}, Noting()));
  // Removes the "created" lines of the two requests, so that the check below sees only what the
  // reset itself would tell.
  observer->Heard.clear();

  AssetManager::SoftReset();
  held->Release();

  // A handle still calls itself valid after the reset, though Resource() and Clone() now give
  // null. IsValid() alone does not prove that there is something to use.
  EXPECT_TRUE(held->IsValid());
  EXPECT_EQ(held->Resource(), nullptr);
  EXPECT_EQ(held->Clone(), nullptr);
  ExpectNothingHeld();
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(observer->Heard, IsEmpty());
  EXPECT_THAT(Logged(), IsEmpty());
}

TEST_F(Lifecycle, ASoftResetFromAnImmediateCallbackReleasesThatRequestToo) {
  Start();
  Get({"a"});
  // The get before left "a" loaded, so this callback runs inside GetAssetsAsync and the reset
  // meets a request whose own delivery is still on the stack. Get then reads the request's
  // collection with value(), so the reset must leave that in place.
  Get({"a"}, {[](const auto&, const auto&) { AssetManager::SoftReset(); }});
  ExpectNothingHeld();
}

TEST_F(Lifecycle, ObserversOfTheContentSystemHearEachEventOnce) {
  struct Counter : IVantoryEventObserver {
    void NotifyEvent(const Vantory::DiagnosticEvent& event) override {
      // Counts one named operation, so the other events of the start do not blur the result.
      Starts +=
          event.Type == Vantory::DiagnosticEventType::Started && event.DebugName == "Initialize";
    }
    int Starts = 0;
  };
  // Two are needed: if the whole list were notified once per entry, each would count 2, which a
  // single observer could not show.
  const auto first = std::make_shared<Counter>();
  const auto second = std::make_shared<Counter>();
  context.CustomAssetSystemObservers = {first, second};
  Start();
  EXPECT_THAT((std::vector{first->Starts, second->Starts}), ElementsAre(1, 1));
}

// End stays empty while an update runs and Total stays 0 until progress is told, so a test can
// wait on either. Permission is given at once, inside the call that asks for it.
struct UpdateListener : ICatalogVersionUpdateCallbackListener {
  void OnNoCatalogVersionUpdateNeeded() override { End = "not needed"; }
  void OnCatalogVersionUpdateComplete() override { End = "complete"; }
  void OnCatalogVersionUpdateFailed(const std::string& message) override { End = message; }
  void OnCatalogVersionUpdateProgress(std::int64_t, std::int64_t total) override { Total = total; }
  void OnBuiltinAssetsUpdateStarted(std::int64_t) override {}
  void RequestBuiltinAssetsUpdatePermission(std::int64_t, std::function<void()> permit) override {
    permit();
  }

  std::string End;
  std::int64_t Total = 0;
};

TEST_F(Lifecycle, AVersionUpdateTakesEffectAtTheNextInitializeWhichClearsOldBundles) {
  Start();
  Get({"a"});
  const auto listener = std::make_shared<UpdateListener>();
  // Holds the update open, as it might otherwise end before any progress has been seen.
  content.Server().SetFault("local.bundle", Fault::Stalls);
  AssetManager::CheckForAssetCatalogVersionUpdate({content.Publish(Release("2")), listener});
  // The comma runs BroadcastProgress at each check and leaves the comparison as the result.
  content.StepUntil([&] { return AssetManager::BroadcastProgress(), listener->Total > 0; });
  content.Server().ClearFaults();
  content.StepUntil([&] { return !listener->End.empty(); });
  // Shows the failure message if there is one, and stops, as the rest needs the new catalog.
  ASSERT_EQ(listener->End, "complete");

  AssetManager::SoftReset();
  Start();
  Settle();
  // The first get had put the old bundle of "a" here. The new one is fetched only by the get
  // below, so the directory is empty in between.
  EXPECT_THAT(FilesIn(content.CacheDir() / "bundles/a"), IsEmpty());
  EXPECT_EQ(Get({"a"}).GetFirst("a")->Resource<Engine::TextAsset>()->Bytes(), "a2");
}

TEST_F(Lifecycle, AWipeAskedForInASessionWaitsForTheNextStartAndLoadsGoOn) {
  Start();
  const ResourceCollection held = Get({"Tree"});
  Vantory::ContentUpdateDebugUtils::SetClearCacheOnBootEnabled(true);
  // The flag was set while a session ran, so this second Start must neither wipe the cache nor use
  // the flag up: the bundle file is still there and the flag still set.
  Start();
  Settle();
  EXPECT_THAT(FilesIn(content.CacheDir() / "bundles/tree"), SizeIs(1));
  EXPECT_TRUE(Vantory::ContentUpdateDebugUtils::ClearCacheOnBootEnabled());
  // The scene comes out of the bundle that the template holds loaded.
  EXPECT_EQ(content.Await(Vantory::LoadSceneAsync("Level", Engine::LoadSceneMode::Additive))
                ->ErrorMessage(),
            "");
  const ResourceCollection loaded = Get({"a"});
  EXPECT_EQ(loaded.GetFirst("a")->Resource<Engine::TextAsset>()->Bytes(), "a");
  loaded.ReleaseAll();
  held.ReleaseAll();
  EXPECT_THAT(Logged(), IsEmpty());
  ExpectNothingHeld();
}

class Requests : public AssetsTest {
 protected:
  Requests() { Start(); }

  // Retries from inside the failure notification, and only for the first failure, so a fault that
  // lasts cannot make it loop.
  void RetryOnce() {
    observer->Then = [this](std::string_view what, const ObservedRequest& request) {
      if (what == "failed" && observer->Failed.size() == 1) AssetManager::RetryRequest(request);
    };
  }
};

TEST_F(Requests, DeliversAssetsByKeyAndLabelInAnyCaseWithTheContext) {
  int deliveries = 0;
  const auto check = [&](const IResourceCollection& assets, const std::any& given) {
    ++deliveries;
    EXPECT_EQ(std::any_cast<int>(given), 7);
    // The line is already the last one heard when the callback runs, so observers are told of the
    // completion before the caller is.
    EXPECT_EQ(observer->Heard.back(), "completed Get Medium");
    EXPECT_THAT(assets.Keys(), ElementsAre("Bark", "a", "b", "c", "d", "e", "f"));
    EXPECT_EQ(assets.GetFirst("bark")->Resource<Engine::Texture>()->Width(), 3);
  };
  const auto request = AssetRequestFactory::GenerateAssetRequest<GetAssetRequest>(
      {"BARK", "letters"}, nullptr, {check, nullptr, 7});
  AssetManager::GetAssetsAsync(request);
  // The same request object goes in twice. The Id of 1 and the single delivery show that the
  // second call adds nothing.
  AssetManager::GetAssetsAsync(request);
  Settle();

  EXPECT_EQ(request->Id(), 1u);
  EXPECT_EQ(deliveries, 1);
  request->ResourceCollection()->ReleaseAll();
  ExpectNothingHeld();
}

TEST_F(Requests, AddAssetSkipsScenesAndRepeatsOfTheFirstKeyAndAddAssetsDoesNot) {
  const auto extra = std::make_shared<Vantory::LocationMap>("extra");
  for (const char* key : {"A", "A", "B", "B"}) {
    extra->Add("mixed", std::make_shared<Vantory::ResourceLocation>(
                            key, key, "", Reflection::TypeOf<Engine::Texture>()));
  }
  Vantory::AddResourceLocator({extra});
  const auto keysOf = [](const AssetRequest& request) {
    std::string keys;
    for (const auto& location : request.AssetsToRequest()) keys += location->PrimaryKey();
    return keys;
  };
  const auto* const texture = &Reflection::TypeOf<Engine::Texture>();

  // "mixed" yields A, A, B, B. The second A repeats the first key and is dropped, the second B
  // does not and stays, and the scene is left out, which gives ABB.
  EXPECT_EQ(keysOf(*GetOf({"mixed", "Level"})), "ABB");
  EXPECT_EQ(keysOf(GetOf({})->AddAssets({"mixed", "Level"})), "AABBLevel");
  // "Letters" holds bytes and no textures, so with this type it adds nothing, and the chain goes
  // on to "Bark" without a log line.
  EXPECT_EQ(keysOf(GetOf({})->AddAsset("Letters", texture).AddAsset("Bark", texture)), "Bark");
  EXPECT_TRUE(AssetManager::DoesAssetExistInCatalog("level"));
  EXPECT_TRUE(AssetManager::DoesAssetExistInCatalog("mixed"));
  EXPECT_THAT(Logged(), IsEmpty());
}

TEST_F(Requests, AnUnknownKeyIsLoggedAndAnEmptyRequestRefused) {
  EXPECT_THROW(AssetManager::GetAssetsAsync(GetOf({"nothing"})), std::invalid_argument);
  EXPECT_THROW(AssetManager::DownloadAssetsAsync(DownloadOf({})), std::invalid_argument);
  // The fixture sets no AssetPreloader. The Caching tests do, and get std::bad_cast from the same
  // call.
  EXPECT_THROW(AssetManager::PreloadAssetsAsync(GetOf({"a"}), 1, {}), AssetPreloadException);
  EXPECT_FALSE(AssetManager::DoesAssetExistInCatalog("nothing"));

  const auto unknown = StartsWith("Assets: Can't load resource locations, Error: ");
  // Two lines, as two calls name the unknown key: the get and the catalog lookup.
  EXPECT_THAT(Logged(), ElementsAre(unknown, unknown));
  EXPECT_THAT(observer->Heard, IsEmpty());
  ExpectNothingHeld();
}

TEST_F(Requests, ABadBundleIsLoggedReleasesTheRestAndCallsBackOnlyWhenGivenUp) {
  for (const Fault fault : {Fault::NotFound, Fault::Altered, Fault::CutShort}) {
    content.Server().SetFault("b.bundle", fault);
    const auto request = AssetManager::GetAssetsAsync(GetOf({"a", "b", "c"}, Noting()));
    Settle();
    // Must stop the test when it fails, because front() below needs an element.
    ASSERT_EQ(observer->Failed.size(), 1u);
    // A failed request stays open, with no callback run, until it is retried or given up.
    EXPECT_FALSE(request->IsComplete());
    // Taken out of the list, as are Failed and `calls` below, so that the next fault starts from
    // empty ones.
    EXPECT_THAT(std::exchange(Logged(), {}),
                ElementsAre(StartsWith("Assets: {Name} encountered in operation {DebugName}: "
                                       "{Message}|IoError|Load(b)|Could not download")));

    const ObservedRequest failed = std::exchange(observer->Failed, {}).front();
    // Giving up is what completes the request and runs its error callback.
    failed->OnRequestCannotBeRecovered();
    EXPECT_EQ(failed->MostRecentlyFailedHandle().Name, "Load(b)");
    EXPECT_TRUE(request->IsComplete());
    EXPECT_THAT(std::exchange(calls, {}), ElementsAre(StartsWith("error: Could not download")));
  }
  ExpectNothingHeld();
}

TEST_F(Requests, ARetryKeepsOnlyTheHighestPriorityAndCompletesTheSameRequest) {
  RetryOnce();
  content.Server().SetFault("a.bundle", Fault::ServerError, 1);
  AssetManager::GetAssetsBlockingAsync(GetOf({"a"}, Noting()));
  Settle();
  EXPECT_THAT(calls, ElementsAre("complete"));
  EXPECT_THAT(std::exchange(observer->Heard, {}),
              ElementsAre("created Get VeryHigh", "failed Get VeryHigh", "created Get VeryHigh",
                          "completed Get VeryHigh"));

  ObservedRequest low;
  // Keeps the first request it hears of. A failure at Low reaches no observer, so `Failed` would
  // not have it for the retry.
  observer->Then = [&](auto, const ObservedRequest& request) { low = low ? low : request; };
  content.Server().SetFault("b.bundle", Fault::ServerError, 1);
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"b"}, Noting()));
  Settle();
  EXPECT_EQ(calls.size(), 1u) << "A failure at Low is silent.";
  AssetManager::RetryRequest(low);
  Settle();
  EXPECT_THAT(calls, ElementsAre("complete", "complete"));
  // The retry lifts Low to Medium, whereas the blocking get above stayed at VeryHigh.
  EXPECT_THAT(observer->Heard, ElementsAre("created Download Low", "created Download Medium",
                                           "completed Download Medium"));
}

TEST_F(Requests, ProgressAndCancelReachARequestThatWasRetriedFromItsFailure) {
  RetryOnce();
  content.Server().SetFault("a.bundle", Fault::ServerError, 1);
  content.Server().SetFault("b.bundle", Fault::Stalls);
  const auto request = AssetManager::GetAssetsAsync(GetOf({"a", "b"}, Noting()));
  content.StepUntil([&] { return observer->Progress.size() == 1; });

  AssetManager::BroadcastProgress();
  // "a" has arrived through its retry and "b", a bundle of the same size, stalls, so the second
  // value is at least one half and below 1.
  EXPECT_THAT(observer->Progress,
              ElementsAre(testing::_, AllOf(testing::Ge(0.5f), testing::Lt(1))));
  // Cancels through the request the caller was given, and has to reach the load that the retry
  // began.
  AssetManager::CancelRequest(*request);
  content.Server().ClearFaults();
  ExpectNothingHeld();
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(Requests, ARequestThatWasCanceledBeforeItsRetryKeepsNothingLoaded) {
  content.Server().SetFault("a.bundle", Fault::ServerError, 1);
  const auto request = AssetManager::GetAssetsAsync(GetOf({"a"}));
  Settle();
  // The order matters: the cancel falls between the failure and the retry, so the retry is handed
  // a request that nobody wants any more.
  request->Cancel();
  AssetManager::RetryRequest(observer->Failed.at(0));
  ExpectNothingHeld();
}

TEST_F(Requests, OneThatItsOwnInstanceEndsNeverCallsBackAndKeepsNothingLoaded) {
  // An instance is enabled when it is made, and again just before it is delivered.
  for (const int fatalEnable : {1, 2}) {
    for (const bool resets : {false, true}) {
      SCOPED_TRACE(Base::Format("enable {0}, resets {1}", fatalEnable, resets));
      // Needed in each round, as a round with `resets` has ended the system.
      Start();
      // With the template loaded, the get below makes and delivers its instance before it returns,
      // which is why the hook can be cleared right after it.
      const auto loaded = Get({"Tree"});
      AssetRequestInitData data = Noting();
      data.InstantiationParameters.emplace();
      const auto request = GetOf({"Tree"}, data);
      TreeScript::Then = [&, enables = 0](std::string_view what) mutable {
        // With fatalEnable at 2 the first enable passes and the second, just before delivery, ends
        // the request. The count lives in the lambda and starts at 0 in each round.
        if (what != "enable" || ++enables != fatalEnable) return;
        resets ? AssetManager::SoftReset() : request->Cancel();
      };
      AssetManager::GetAssetsAsync(request);
      // The hook refers to locals of this round, so it must be gone before they are.
      TreeScript::Then = nullptr;

      loaded.ReleaseAll();
      EXPECT_THAT(std::exchange(calls, {}), IsEmpty());
      ExpectNothingHeld();
    }
  }
}

TEST_F(Requests, AnObserverOrCallbackThatThrowsIsReportedAndStopsNothing) {
  observer->Then = [](auto what, auto&) {
    if (what == "completed") throw std::runtime_error("observer");
  };
  Get({"a"}, {[](const auto&, const auto&) { throw std::runtime_error("callback"); }}).ReleaseAll();
  EXPECT_THAT(console.Messages(), ElementsAre(HasSubstr("observer"), HasSubstr("callback")));
  ExpectNothingHeld();
}

TEST_F(Requests, AFinishedRequestIsNotKeptAlive) {
  // The returned pointer dies with this statement, so from here on only the system can keep the
  // request alive.
  const std::weak_ptr request = AssetManager::GetAssetsAsync(GetOf({"a"}));
  Settle();
  EXPECT_TRUE(request.expired());
}

TEST_F(Requests, GetsUseThePresentSettingsAndDownloadsOnlyTheirRedirectsBeforeTheGamesSteps) {
  struct Step : IResourceLocationPreparerStep {
    void Prepare(ResourceLocationPreparerData, Vantory::ResourceLocation& location) override {
      const auto& bundle = *location.Dependencies().back();
      const auto options = bundle.Data<Vantory::BundleRequestOptions>();
      Seen.push_back(Base::Format("{0} {1} {2} {3}", bundle.Priority(), options->Timeout,
                                  options->RedirectLimit, options->RetryCount));
    }
    std::vector<std::string> Seen;
  };
  const auto step = std::make_shared<Step>();
  context.CustomResourceLocatationPreparers = {step};
  Start();
  // Changed after Start and without raising OnValuesChanged, so the values must be read for each
  // request and not once at the start.
  settings->Timeout = 30;
  settings->RedirectLimit = 2;
  settings->RetryCount = 1;

  AssetManager::GetAssetsBlockingAsync(GetOf({"Tree"}));
  AssetManager::DownloadAssetsAsync(DownloadOf({"Tree"}));
  // The get carries all three settings. The download has only the redirect limit of 2, with 0 for
  // timeout and retries. There is no Settle before this, so the steps run within the two calls.
  EXPECT_THAT(step->Seen, ElementsAre("VeryHigh 30 2 1", "Medium 0 2 0"));
}

}  // namespace
}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
