/*
 * Exercises downloads of bundles as the game sees them: their order by priority, pausing, events,
 * totals and the slicing done by the batcher. A test starts the manager with Start() or
 * StartWithBatcher(), issues requests, lets them run, and then compares up to three records. These
 * are the event strings in `events`, what the callbacks from Noting() left in `calls`, and the
 * server's log as read by Fetched(). Starting is left to each test because the settings and the
 * batcher have to be in place before it.
 */
#include <thread>

#include "assets_fixture.h"
#include "content/assets/routing/background_download_batcher.h"
#include "content/delivery/content_paths.h"
#include "content/updates/download_utils.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using AssetEvents = Events::AssetEvents;

class Downloads : public AssetsTest {
 protected:
  // Notes each event with its size in letter bundles, as in "background Active 2" for a status and
  // "background 50% 2" for progress.
  void Start() {
    AssetsTest::Start();
    // The member is 0 until here and the handlers from Follow() divide by it, so it is set before
    // they are subscribed. The tests count on every letter's bundle having the size of the one for
    // "a".
    _letterSize = Vantory::Locate("a")[0]
                      ->Dependencies()[0]
                      ->Data<Vantory::BundleRequestOptions>()
                      ->BundleSize;
    Follow("blocking", AssetEvents::OnBlockingLoadStatusChanged,
           AssetEvents::OnBlockingLoadProgressUpdated);
    Follow("background", AssetEvents::OnBackgroundDownloadStatusChanged,
           AssetEvents::OnBackgroundDownloadProgressUpdated);
  }

  void StartWithBatcher() {
    // The context keeps the batcher, so a test that starts again later gets the same one from a
    // plain Start().
    context.BackgroundDownloadBatcher = batcher;
    Start();
  }

  // The bundles that the server was asked for, in order.
  std::string Fetched() {
    std::string names;
    // The names are joined without a separator, which can be read back only while each bundle's
    // name is one letter. A bundle asked for twice shows up twice.
    for (const auto& path : content.Server().Requests(".bundle")) {
      names += Vantory::FileStemOf(path);
    }
    return names;
  }

  std::vector<std::string> events;
  const std::shared_ptr<BackgroundDownloadBatcher> batcher =
      std::make_shared<BackgroundDownloadBatcher>();

 private:
  void Follow(std::string kind, const AssetEvents::DownloadEvent& status,
              const AssetEvents::DownloadEvent& progress) {
    // `kind` is captured by value, since the parameter is gone by the time an event arrives.
    AssetManager::Events().Subscribe(status, this, [=, this](const AssetDownloadEventData& data) {
      events.push_back(
          Base::Format("{0} {1} {2}", kind, data.Status, data.BytesToDownload / _letterSize));
    });
    AssetManager::Events().Subscribe(progress, this, [=, this](const AssetDownloadEventData& data) {
      // The share runs from 0 to 1 and is printed without decimals, so 0.5 of two letters becomes
      // "50% 2".
      events.push_back(Base::Format("{0} {1:0}% {2}", kind, 100 * data.NormalizedPercentComplete,
                                    data.BytesToDownload / _letterSize));
    });
  }

  std::int64_t _letterSize = 0;
};

TEST_F(Downloads, ABlockingDownloadOvertakesTheBackgroundOnesThatWait) {
  Start();
  // With one transfer at a time, the order of the server's log is the order in which the queue
  // chose.
  SetQueueLimit(1);
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"a", "b", "c"}, Noting()));
  AssetManager::DownloadAssetsAsync(DownloadOf({"d"}, Noting()));
  AssetManager::DownloadAssetsBlockingAsync(DownloadOf({"e"}, Noting()));
  ExpectNothingHeld();

  // The transfer of "a" was already under way and is not interrupted. Of those that wait, blocking
  // "e" goes first, then plain "d", then "b" and "c" of the background.
  EXPECT_EQ(Fetched(), "aedbc");
  // One callback for each of the three requests, not for each of the five bundles.
  EXPECT_THAT(calls, ElementsAre("complete", "complete", "complete"));
}

TEST_F(Downloads, PausingHoldsBackOnlyTheBackgroundUntilItIsResumed) {
  Start();
  SetQueueLimit(1);
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"a", "b"}));
  EXPECT_TRUE(AssetManager::IsProcessingDownloadsOfPriority(ResourcePriority::Low));
  AssetManager::SetBackgroundDownloadingActive(false);
  // False although "b" still waits: a paused background does not count as being processed.
  EXPECT_FALSE(AssetManager::IsProcessingDownloadsOfPriority(ResourcePriority::Low));
  Get({"c"});
  Get({"d"});
  EXPECT_EQ(Fetched(), "acd");

  AssetManager::SetBackgroundDownloadingActive(true);
  Settle();
  EXPECT_EQ(Fetched(), "acdb");
  EXPECT_FALSE(AssetManager::IsProcessingDownloadsOfPriority(ResourcePriority::Low));
  // The 50% after the pause is "a" coming to its end, as pausing only keeps "b" from starting. The
  // gets of "c" and "d" add nothing to the background's total of 2.
  EXPECT_THAT(events, ElementsAre("background Active 2", "background 0% 2", "background Paused 2",
                                  "background 50% 2", "background Active 2", "background 100% 2",
                                  "background 100% 2", "background Complete 2"));
}

TEST_F(Downloads, BlockingTotalsCarryOverLessWhatFailed) {
  Start();
  AssetManager::DownloadAssetsBlockingAsync(DownloadOf({"a", "b"}));
  Settle();
  events.clear();

  content.Server().SetFault("c.bundle", Fault::NotFound);
  AssetManager::DownloadAssetsBlockingAsync(DownloadOf({"c"}));
  Settle();
  // The 2 letters of the first request still count, so "c" raises the total to 3. Its failure
  // takes its own letter off again, which leaves 2 at the end.
  EXPECT_THAT(events, ElementsAre("blocking Active 3", "blocking 100% 3", "blocking Complete 2"));
}

TEST_F(Downloads, AFailedBackgroundDownloadEndsItsCycleWithoutAWordToTheGame) {
  Start();
  content.Server().SetFault("b.bundle", Fault::NotFound);
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"a"}, Noting()));
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"b"}, Noting()));
  Settle();
  // The first status is raised before the second request is issued, so it counts "a" alone. The
  // last one is back at 1, because the failed "b" no longer counts.
  EXPECT_EQ(events.front(), "background Active 1");
  EXPECT_EQ(events.back(), "background Complete 1");
  EXPECT_THAT(calls, ElementsAre("complete"));
  // Both requests are announced, but nothing is heard of the failed one afterwards.
  EXPECT_THAT(observer->Heard, ElementsAre("created Download Low", "created Download Low",
                                           "completed Download Low"));

  observer->Progress.clear();
  AssetManager::BroadcastProgress();
  EXPECT_THAT(observer->Progress, IsEmpty()) << "Neither is in flight any more.";
  ExpectNothingHeld();
}

TEST_F(Downloads, GetsAndDownloadsOfWhatIsCachedMakeNoEventAndNoBundleProgress) {
  Start();
  AssetManager::GetAssetsBlockingAsync(GetOf({"a"}))->Cancel();
  Get({"b"});  // Still loaded, by the operation that downloaded it.
  Settle();
  observer->Progress.clear();

  AssetManager::DownloadAssetsBlockingAsync(DownloadOf({"a", "b", "Local"}, Noting()));
  Settle();
  EXPECT_THAT(calls, ElementsAre("complete"));
  // The list has not been cleared since the start, so this also shows that the two gets above, one
  // of them blocking, made no download event.
  EXPECT_THAT(events, IsEmpty());
  EXPECT_THAT(observer->Progress, ElementsAre(1));
}

TEST_F(Downloads, OneThatIsInTheCacheBeforeItsObserversHearOfItStillMakesItsEvents) {
  Start();
  // The group starts after its bundles' transfers, and before the request is announced.
  const Base::ScopedSubscription dawdle =
      Vantory::Diagnostics::Events().Subscribe([](const Vantory::DiagnosticEvent& event) {
        // Holds up the thread that starts the group until nothing of the bundle is left to fetch.
        // The transfer has to go on in another thread, or this loop would not end.
        if (event.Type != Vantory::DiagnosticEventType::Started || event.DebugName != "Group")
          return;
        const auto bundle = Vantory::Locate("a")[0]->Dependencies()[0];
        const auto options = bundle->Data<Vantory::BundleRequestOptions>();
        while (options->ComputeSize(*bundle) > 0) std::this_thread::yield();
      });
  AssetManager::DownloadAssetsBlockingAsync(DownloadOf({"a"}));
  Settle();
  EXPECT_THAT(events, testing::Contains("blocking Complete 1"));
}

TEST_F(Downloads, ProgressStaysANumberForADownloadThatNoBatchAnnounced) {
  StartWithBatcher();
  // This call goes past the batcher, which therefore has no bytes on record for it. The total is
  // 0, and a plain division of 0 by 0 would give a progress that is not a number.
  AssetManager::DownloadAssetsBackgroundAsyncInternal(DownloadOf({"a"}));
  Settle();
  EXPECT_EQ(events.back(), "background 100% 0");
}

TEST_F(Downloads, TheBatcherRunsOneSliceOfEachRequestAtATimeAndIdlesAfterTheLast) {
  StartWithBatcher();
  std::vector<std::size_t> slices;
  observer->Then = [&](std::string_view what, const ObservedRequest& request) {
    if (what == "created") slices.push_back(request->RequestedLocations().size());
  };
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"a", "b", "c", "d", "e"}, Noting()));
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"f"}, Noting()));
  // Five keys are cut into slices of 2, 2 and 1. Each request has its first slice issued at once,
  // "a" and "b" for one and "f" for the other, and the rest wait for the slice before them.
  EXPECT_THAT(slices, ElementsAre(2, 1));
  ExpectNothingHeld();

  EXPECT_THAT(slices, ElementsAre(2, 1, 2, 1));
  EXPECT_THAT(calls, ElementsAre("complete", "complete"));
  // Progress is measured against the 6 letters of both requests together, while the final status
  // gives what remains, which is 0.
  EXPECT_THAT(std::vector(events.end() - 2, events.end()),
              ElementsAre("background 100% 6", "background Complete 0"));
  EXPECT_EQ(std::ranges::count(events, "background Complete 0"), 1);
}

TEST_F(Downloads, AFailedSliceIsSilentAndTheLaterOnesGoOn) {
  StartWithBatcher();
  content.Server().SetFault("a.bundle", Fault::ServerError);
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"Letters"}, Noting()));
  ExpectNothingHeld();

  // Six requests are more than the first slice of two could make, so the slices after the failed
  // one were issued.
  EXPECT_EQ(Fetched().size(), 6u);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(observer->Failed, IsEmpty());
  EXPECT_EQ(events.back(), "background Complete 0");
  // The bytes of the failed slice have to be taken off as well, or the remainder would never come
  // down to 0.
  EXPECT_EQ(batcher->RemainingBytesToDownload(), 0);
}

TEST_F(Downloads, AnyNumberOfSlicesMayBeCachedOrEndAtOnce) {
  StartWithBatcher();
  // Its size is now remembered, so its slices are issued, and they find it loaded.
  Vantory::DownloadUtils::GetDownloadSizeAssumeSyncSuccess("a");
  Get({"a"});
  // Empties the observer's record at each notice, which would otherwise grow with every slice.
  observer->Then = [this](auto, auto&) { observer->Heard.clear(); };
  // In slices of two, 30,000 times "a" makes 15,000 slices that each end at once. Starting each
  // from within the end of the one before would nest as deep and could exhaust the stack.
  for (const auto& [key, count] : {std::pair("Local", 100'000), std::pair("a", 30'000)}) {
    AssetManager::DownloadAssetsBackgroundAsync(DownloadOf(Keys(count, key), Noting()));
    // Nothing is awaited here, so the request has to be complete when the call returns. The
    // exchange empties `calls` for the next round.
    EXPECT_THAT(std::exchange(calls, {}), ElementsAre("complete")) << key;
    EXPECT_EQ(events.back(), "background Complete 0");
  }
}

TEST_F(Downloads, AfterASoftResetARequestEndsWithItsSliceAndTheBatcherServesAgain) {
  StartWithBatcher();
  SetQueueLimit(2);
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"a", "b", "c"}, Noting()));
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"d", "e"}, Noting()));
  AssetManager::SoftReset();
  Settle();
  // The first slice, "a" and "b", fills both places of the queue. It may finish, and its request
  // then counts as complete although "c" was never fetched.
  EXPECT_THAT(calls, ElementsAre("complete")) << "The second was still waiting, and so failed.";

  Start();
  events.clear();
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"f"}));
  Settle();
  EXPECT_THAT(content.BundleRequests(), ElementsAre("a.bundle", "b.bundle", "f.bundle"));
  // A total of 1 shows that nothing of the requests from before the reset is still counted.
  EXPECT_EQ(events.front(), "background Active 1");
  EXPECT_EQ(events.back(), "background Complete 0");
}

TEST_F(Downloads, ABatchSizeBelowOneDropsRequests) {
  // Set before the start, as the size of a slice comes from the settings. With 0 no slice can be
  // formed, and the request ends without callback, event or transfer.
  settings->ParallelRequests = 0;
  StartWithBatcher();
  AssetManager::DownloadAssetsBackgroundAsync(DownloadOf({"a"}, Noting()));
  Settle();
  EXPECT_TRUE(calls.empty() && events.empty() && Fetched().empty());
}

}  // namespace
}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
