/*
 * Plays whole runs of a game that updates its content from one release to another, and checks
 * which release the next run shows, what was downloaded and what the listener was told. Start runs
 * a scenario in a new process over the folders of the test, so stored files carry an update from
 * one run to the next. Within a run, the module asks permission, downloads the required bundles
 * and records the new catalog, which takes effect at the following start. The failure cases check
 * that a run cut short or given bad input leaves the old release whole.
 */
#include "content/assets/catalog_version_update.h"

#include <gmock/gmock.h>

#include "content/updates/clear_outdated_bundle_cache.h"
#include "content/updates/content_update_debug.h"
#include "content/updates/remote_catalog_utils.h"
#include "pack/packer.h"
#include "platform/base/files.h"
#include "platform/engine/preferences.h"
#include "support/console_capture.h"
#include "support/new_process.h"
#include "support/test_content.h"

namespace Vantory {
namespace {

namespace fs = std::filesystem;
using namespace Packages::Vell::Corvay::VantoryAssets::Runtime;
using namespace Testing;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

// "font" ships with the application and never changes; "rules" ships too, but changes.
Pack::Manifest Release(const std::string& number) {
  // The label marks what an update has to download. "level" goes without it and is fetched when it
  // is loaded.
  const std::vector<std::string> required = {"PackageInBuild"};
  return {.Bundles = {
              {"logic", {BytesAsset("logic", number)}, required},
              {"rules", {BytesAsset("rules", number)}, required, {}, /*Packaged=*/true},
              {"font", {BytesAsset("font", "abc")}, required, {}, /*Packaged=*/true},
              {"level", {BytesAsset("level", number)}},
          }};
}

// The endings go into one list, so comparing it with a single element also shows that no second
// ending came.
struct Listener : ICatalogVersionUpdateCallbackListener {
  void OnNoCatalogVersionUpdateNeeded() override { Ends.push_back("not needed"); }
  void OnCatalogVersionUpdateComplete() override { Ends.push_back("complete"); }
  void OnCatalogVersionUpdateFailed(const std::string& message) override {
    Ends.push_back(message);
  }
  void OnCatalogVersionUpdateProgress(std::int64_t downloaded, std::int64_t total) override {
    Progress = {total, downloaded};
  }
  void RequestBuiltinAssetsUpdatePermission(std::int64_t bytes,
                                            std::function<void()> callback) override {
    Asked = bytes;
    Permit = std::move(callback);
  }
  void OnBuiltinAssetsUpdateStarted(std::int64_t totalBytes) override {
    Started.push_back(totalBytes);
  }

  std::vector<std::string> Ends;
  DownloadStatus Progress;
  std::int64_t Asked = -1;
  std::function<void()> Permit;
  std::vector<std::int64_t> Started;
};

// One start of the application.
struct Game : ContentApp {
  explicit Game(const PublishedContent& content) : ContentApp(content) {
    Updates.Initialize("PackageInBuild");
  }

  // Permits the download, and gives every ending that the listener heard.
  std::vector<std::string> UpdateTo(const std::string& hash, bool isDebug = false) {
    const auto listener = std::make_shared<Listener>();
    Updates.CheckForAssetCatalogVersionUpdate({hash, listener, isDebug});
    StepUntil([&] {
      // exchange empties Permit before the call, so a permission is used once and the callback may
      // set a new one. An update that is not needed ends without passing here.
      if (listener->Permit) std::exchange(listener->Permit, nullptr)();
      return !listener->Ends.empty();
    });
    // A few frames more, in which a second ending would show.
    Step(3);
    return listener->Ends;
  }

  // "111" or "222" when it runs wholly one release.
  std::string Running() { return LoadText("logic") + LoadText("rules") + LoadText("level"); }

  AssetCatalogVersionUpdateModule Updates;
  LocatorPtr Locator;
  ConsoleCapture Console;
};

class VersionUpdate : public testing::Test {
 protected:
  // The game is made inside the new process, so the next start inherits no Game object and works
  // from what was stored.
  bool Start(const std::function<void(Game&)>& play) {
    return InNewProcess([&] {
      Game game(content);
      game.Locator = game.Initialize();
      play(game);
    });
  }

  void ExpectNextStartRuns(const std::string& running) {
    Start([&](Game& game) { EXPECT_EQ(game.Running(), running); });
  }

  void Install() {
    Start([&](Game& game) { EXPECT_THAT(game.UpdateTo(hash), ElementsAre("complete")); });
  }

  // The order matters: content is built with release 1 before hash publishes release 2 through it.
  PublishedContent content{Release("1")};
  const std::string hash = content.Publish(Release("2"));
};

TEST_F(VersionUpdate, TakesEffectAtTheNextStart) {
  Start([&](Game& game) {
    EXPECT_EQ(game.Running(), "111");
    EXPECT_EQ(ContentUpdateDebugUtils::GetCurrentCatalogHash(), "Packaged Catalog");
    content.Server().ClearRequests();

    const auto listener = std::make_shared<Listener>();
    game.Updates.CheckForAssetCatalogVersionUpdate({hash, listener});
    game.StepUntil([&] { return listener->Permit != nullptr; });
    game.Step(5);
    const CatalogData catalog = content.Catalog();
    // Bundles 0 and 1 are "logic" and "rules". "font" is unchanged and "level" lacks the label, so
    // neither counts.
    const std::int64_t size = catalog.Bundles[0].Size + catalog.Bundles[1].Size;
    EXPECT_EQ(listener->Asked, size);
    EXPECT_THAT(content.BundleRequests(), IsEmpty());

    // With "logic" stalled, progress stops at half its bytes plus all of "rules", a point that the
    // loop can wait for.
    content.Server().SetFault("logic", Fault::Stalls);
    listener->Permit();
    // A second permission must not start a second download: Started has one entry below, and the
    // bundles are requested once.
    listener->Permit();
    game.StepUntil([&] {
      game.Updates.BroadcastProgress();
      return listener->Progress.DownloadedBytes ==
             catalog.Bundles[0].Size / 2 + catalog.Bundles[1].Size;
    });
    EXPECT_EQ(listener->Progress.TotalBytes, size);
    content.Server().ClearFaults();
    game.StepUntil([&] { return !listener->Ends.empty(); });

    EXPECT_THAT(listener->Ends, ElementsAre("complete"));
    EXPECT_THAT(listener->Started, ElementsAre(size));
    EXPECT_THAT(content.BundleRequests(), ElementsAre("logic.bundle", "rules.bundle"));
    EXPECT_EQ(game.Running(), "111");
    EXPECT_THAT(game.Console.Messages(), IsEmpty());
    listener->Permit = nullptr;
  });

  Start([&](Game& game) {
    EXPECT_THAT(content.Server().Requests(), IsEmpty());
    EXPECT_EQ(game.Running() + game.LoadText("font"), "222abc");
    EXPECT_THAT(content.BundleRequests(), ElementsAre("level.bundle"));
    EXPECT_EQ(ContentUpdateDebugUtils::GetCurrentCatalogHash(), hash);
    EXPECT_THAT(ContentUpdateDebugUtils::InstalledCatalogs(), ElementsAre(hash));
    EXPECT_THAT(game.UpdateTo(hash), ElementsAre("not needed"));
    EXPECT_THAT(game.UpdateTo(" "), ElementsAre("not needed"));

    // Release 1 left "logic" and "level" in the cache, and release 2 added "logic", "rules" and
    // "level", which makes five files. Clearing drops the two old ones.
    EXPECT_THAT(FilesIn(content.CacheDir() / "bundles"), SizeIs(5));
    EXPECT_EQ(game.Await(StartOperation<ClearOutdatedBundleCache>(game.Locator))->Result(), 2);
    EXPECT_THAT(FilesIn(content.CacheDir() / "bundles"), SizeIs(3));
    EXPECT_EQ(game.Await(GetDownloadSizeAsync("PackageInBuild"))->Result(), 0);
  });
}

TEST_F(VersionUpdate, RunsToItsEndWithoutAListenerOrItsModule) {
  Start([&](Game& game) {
    game.Updates.CheckForAssetCatalogVersionUpdate({hash});
    // The module is replaced while its update runs, and no listener was given. The hash in the
    // settings file is then the sign that the update ended.
    game.Updates = {};
    game.StepUntil([&] {
      return Base::ReadFile(content.CacheDir() / "settings.json").find(hash) != std::string::npos;
    });
  });
  ExpectNextStartRuns("222");
}

TEST_F(VersionUpdate, AKillAtAnyWriteLeavesOneWholeRelease) {
  // kills is how many renames a run may make before it dies. It rises until a run survives, so a
  // stop is tried before each rename in turn.
  int kills = 0;
  for (;; ++kills) {
    // A round starts without stored data. The update completed at the end of the last round would
    // otherwise leave little to write, and the count would shift.
    fs::remove_all(content.DataDir());
    const bool finished = InNewProcess([&] {
      // Set before the game exists, so that the writes of its start count too.
      KillBeforeRename(kills);
      Game game(content);
      game.Initialize();
      game.UpdateTo(hash);
    });
    if (finished) break;
    Start([&](Game& game) {
      EXPECT_THAT(FilesIn(content.CacheDir()), testing::Each(Not(testing::EndsWith(".tmp"))));
      EXPECT_EQ(game.Running(), "111") << "after " << kills << " writes";
      EXPECT_THAT(game.UpdateTo(hash), ElementsAre("complete"));
    });
  }
  // The runtime data twice, the catalog, its hash and two bundles.
  EXPECT_EQ(kills, 6);
  ExpectNextStartRuns("222");
}

TEST_F(VersionUpdate, BadInputFailsOnceAndKeepsTheOldContent) {
  const std::string notLoaded = "[Content Update] Could not load catalog ";
  CatalogData twins = content.Catalog();
  // Gives "level" the file name of "logic" under another folder, so two bundles of one catalog
  // share a file name. The message has to name both.
  twins.Bundles[3].InternalId = "{AppSettingsJson.VantoryCdnServerBaseUrl}/other/logic.bundle";
  const std::string swapped = std::string(64, 'a');
  for (const char* extension : {".json", ".hash"}) {
    // Puts the real files under a name that is not theirs: both are there to fetch, yet the load
    // must fail.
    fs::copy(content.RemoteDir() / ("catalog_" + hash + extension),
             content.RemoteDir() / ("catalog_" + swapped + extension));
  }

  const struct {
    std::string Hash;
    testing::Matcher<std::string> Message;
    std::string FaultyPath;
    Fault Kind = Fault::None;
  } cases[] = {
      {"unknown", StartsWith(notLoaded)},
      {swapped, StartsWith(notLoaded)},
      {hash, StartsWith(notLoaded), ".json", Fault::Altered},
      {content.PublishCatalog("{\"Bundles\": ["), StartsWith(notLoaded)},
      {content.PublishCatalog(twins.ToText()),
       AllOf(HasSubstr(twins.Bundles[0].InternalId), HasSubstr("other/logic.bundle"))},
      {hash, StartsWith("Failed to download content update dependencies. Could not"), "rules",
       Fault::ServerError},
      {content.Publish({.Bundles = {{"logic", {BytesAsset("logic", "3")}}}}),
       StartsWith("PackageInBuildTag not set")},
  };
  for (const auto& bad : cases) {
    Start([&](Game& game) {
      content.Server().SetFault(bad.FaultyPath, bad.Kind);
      EXPECT_THAT(game.UpdateTo(bad.Hash), ElementsAre(bad.Message));
    });
    ExpectNextStartRuns("111");
  }
}

TEST_F(VersionUpdate, AnUnsafeHashFetchesAndWritesNothing) {
  Start([&](Game& game) {
    const auto before = FilesIn(content.DataDir());
    // These hold characters with a meaning in a path, a URL or a property name, and both flows
    // must refuse them.
    for (const char* unsafe : {"../x", "a/b", "a?b", "a.json", "{Vantory.CachePath}"}) {
      for (const bool isDebug : {false, true}) {
        EXPECT_THAT(game.UpdateTo(unsafe, isDebug), ElementsAre(HasSubstr("letters, digits")));
      }
      // Finalizing can be called without the module, so it has to refuse the hash itself.
      EXPECT_FALSE(game.Await(RemoteCatalogUtils::FinalizeContentUpdate(unsafe))->Succeeded());
    }
    EXPECT_THAT(content.Server().Requests(), IsEmpty());
    EXPECT_EQ(FilesIn(content.DataDir()), before);
  });
}

TEST_F(VersionUpdate, AFailureToStoreOrFinaliseIsNotCalledComplete) {
  Start([&](Game& game) {
    {
      // Files may not grow past 10 bytes in this block, so storing the download fails as on a full
      // disk.
      const ProcessLimit fullDisk(RLIMIT_FSIZE, 10);
      EXPECT_THAT(game.UpdateTo(hash), ElementsAre(HasSubstr("Could not write")));
    }
    fs::remove(content.CacheDir() / "settings.json");
    EXPECT_THAT(game.UpdateTo(hash), ElementsAre("Failed loading the cached ResourceLocationData"));
  });
  ExpectNextStartRuns("111");
}

TEST_F(VersionUpdate, DamagedFilesAreReplaced) {
  // The cases share one installation, so the settings file comes last: once it is damaged, the
  // update is forgotten and release 1 runs again. A damaged catalog or hash file is replaced while
  // the update stays.
  const struct {
    std::string File;
    std::string Runs;
  } cases[] = {{"catalog_" + hash + ".json", "222"},
               {"catalog_" + hash + ".hash", "222"},
               {"settings.json", "111"}};
  Install();
  for (const auto& [name, runs] : cases) {
    const fs::path file = content.CacheDir() / name;
    Damage(file);
    const std::string damaged = Base::ReadFile(file);
    ExpectNextStartRuns(runs);
    EXPECT_NE(Base::ReadFile(file), damaged) << name;
  }
}

TEST_F(VersionUpdate, ANewBuildOfTheApplicationDropsTheUpdate) {
  Install();
  Pack::Manifest build = Release("3");
  Pack::PackRelease(build, {content.AppDir(), content.WebRoot()});
  ExpectNextStartRuns("333");

  // So it does with a catalog that the boot stored, and for a build with the same content.
  content.Publish(Release("4"));
  Start([&](Game& game) { game.Await(UpdateCatalogs({"VantoryMainContentCatalog"})).Dispose(); });
  ExpectNextStartRuns("444");
  // The version is the one change to this build, and it is enough to drop the stored release 4.
  build.ApplicationVersion = "1.1";
  Pack::PackRelease(build, {content.AppDir()});
  ExpectNextStartRuns("333");
}

TEST_F(VersionUpdate, ClearCacheOnBootWipesAtOneStartOnly) {
  Start([&](Game& game) {
    // Fills the cache with "logic" and "level", the two bundles of release 1 that are not
    // packaged. The first start after the setting has to fetch both again, and the second finds
    // them in the cache.
    game.Running();
    ContentUpdateDebugUtils::SetClearCacheOnBootEnabled(true);
  });
  for (const int downloads : {2, 0}) {
    Start([&](Game& game) {
      EXPECT_EQ(game.Running(), "111");
      EXPECT_THAT(content.BundleRequests(), SizeIs(downloads));
    });
  }
}

TEST_F(VersionUpdate, TheDebugFlowLoadsPackagedBundlesFromTheServer) {
  Install();
  Start([&](Game& game) {
    EXPECT_THAT(game.UpdateTo(hash, /*isDebug=*/true), ElementsAre("complete"));
    // The installed update had left "logic" and "rules" in the cache, so "font" is the one
    // required bundle still to fetch.
    EXPECT_THAT(content.BundleRequests(), ElementsAre("font.bundle"));
  });
  fs::remove_all(content.AppDir() / "vantory" / "Linux");
  Start([&](Game& game) { EXPECT_EQ(game.Running() + game.LoadText("font"), "222abc"); });
}

TEST_F(VersionUpdate, APreferenceMovesTheCachedRuntimeData) {
  // The space, written %20 in the preference, makes the path need decoding, and ".hash" stands in
  // the folder's name, where it must not be taken for the file's ending.
  const fs::path moved = content.DataDir() / "my.hash folder" / "data.json";
  Start([&](Game&) {
    Engine::Preferences::SetString(
        "CachedVantoryRuntimeDataPath",
        "file://" + (content.DataDir() / "my.hash%20folder/data.json").string());
  });
  Install();
  EXPECT_THAT(Base::ReadFile(moved), HasSubstr(hash));
  ExpectNextStartRuns("222");
}

TEST_F(VersionUpdate, ACacheThatCannotBeWrittenStillLetsTheGameStart) {
  Base::ReplaceFile(content.CacheDir(), "a file in the folder's place");
  // "rules" is packaged, so it loads without a cache to download into.
  Start([&](Game& game) { EXPECT_EQ(game.LoadText("rules"), "1"); });
}

}  // namespace
}  // namespace Vantory
