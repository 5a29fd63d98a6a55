/*
 * Runs the life of a catalog: initialising from the application's files, checking the server for a
 * newer one, adopting it, and clearing out cached bundles that it no longer needs. Tests publish a
 * release or a hand-spoiled catalog to a local server, then update and look at the error, the
 * cache folder and the text that "a" loads as. A refused update has to leave the device as it was,
 * so many failures can be tried in a row on one initialised content. The other tests parse,
 * validate or search catalog data, mostly without an update.
 */
#include "content/delivery/catalog_provider.h"

#include <gmock/gmock.h>

#include <optional>
#include <random>

#include "content/delivery/catalog_locator.h"
#include "content/resources/location_sizes.h"
#include "content/resources/runtime_properties.h"
#include "content/webqueue/vell_web_request_queue.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "support/console_capture.h"
#include "support/new_process.h"
#include "support/test_content.h"

namespace Vantory {
namespace {

namespace fs = std::filesystem;
using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Two bundles, where "top" holds the asset "a" and depends on the empty "base". A different text
// gives a different release, and loading "a" then tells which one is in use. In the catalog, "top"
// is Bundles[0] and "base" is Bundles[1], which the tests rely on.
Pack::Manifest Release(std::string text, bool updateOnStart = false) {
  return {.Bundles = {{"top", {BytesAsset("a", std::move(text))}, {}, {"base"}}, {"base"}},
          .MaxConcurrentWebRequests = 5,
          .UpdateCatalogOnStart = updateOnStart};
}

class Catalogs : public testing::Test {
 protected:
  // The error of the check or of the update.
  std::string Update() {
    const auto check = content.Await(CheckForCatalogUpdates());
    // A failed check has no list of catalogs to pass on, so it ends here with its own error.
    if (!check->Succeeded()) return check->ErrorMessage();
    return content.Await(UpdateCatalogs(check->Result()))->ErrorMessage();
  }

  // Valid only while no update has succeeded yet, because it also requires that the locator has no
  // local hash, that is, still works from the catalog it started with. The cache folder must list
  // the same files before and after, so partial downloads may not stay behind either.
  void ExpectUpdateFails(const std::string& error) {
    const auto before = FilesIn(content.CacheDir());
    EXPECT_THAT(Update(), HasSubstr(error));
    EXPECT_EQ(FilesIn(content.CacheDir()), before) << error;
    EXPECT_EQ(LocatorRecords().at(0).LocalHash, "") << error;
  }

  ConsoleCapture console;
  // Not initialised by the fixture, so that a test can first change the server or the
  // application's files.
  TestContent content{Release("old")};
};

TEST_F(Catalogs, ABadResponseFailsTheUpdateAndARetrySucceeds) {
  content.Initialize();
  content.Publish(Release("new"));
  // The fault goes to the file whose name has the given ending. A failing hash file stops the
  // check, a failing catalog stops the update after a good check.
  const std::tuple<std::string, Fault, std::string> cases[] = {
      {".hash", Fault::NotFound, "404"},
      {".hash", Fault::Altered, "hash"},
      {".hash", Fault::NeverEnds, "longer than 67108864"},
      {".json", Fault::ServerError, "500"},
      {".json", Fault::CutShort, "closed"},
      {".json", Fault::Altered, "does not match its hash"},
  };
  for (const auto& [file, fault, error] : cases) {
    content.Server().SetFault(file, fault);
    ExpectUpdateFails(error);
    content.Server().ClearFaults();
  }
  {
    // Lives in its own block so that the limit is gone before the update that has to succeed.
    const ProcessLimit fullDisk(RLIMIT_FSIZE, 100);
    ExpectUpdateFails("Could not write");
  }
  EXPECT_EQ(Update(), "");
  EXPECT_EQ(content.LoadText("a"), "new");
}

TEST_F(Catalogs, ABadCatalogIsRefusedThoughItMatchesItsHash) {
  content.Initialize();
  // Used by the id below that puts {Empty} between two dots. As written that id holds no "..", so
  // it is refused only if the check looks at the path after its properties are filled in.
  RuntimeProperties::Register("Empty", [] { return ""; });
  const CatalogData good = content.Catalog();
  // Each function spoils the bundle "base" in one way. As "top" already needs "base", making
  // "base" need "top" closes a cycle of two, and needing itself is a cycle of one. The ids cover
  // paths outside the application's folder, including an upper-case scheme and a folder whose name
  // merely begins like the allowed one.
  const std::pair<void (*)(CatalogBundle&), std::string> cases[] = {
      {[](CatalogBundle& base) { base.Dependencies = {"top"}; }, "cycle"},
      {[](CatalogBundle& base) { base.Dependencies = {"base"}; }, "cycle"},
      {[](CatalogBundle& base) { base.Dependencies = {"gone"}; }, "unknown"},
      {[](CatalogBundle& base) { base.InternalId = "../x"; }, "unsafe name"},
      {[](CatalogBundle& base) { base.InternalId = "http://host/...bundle"; }, "unsafe name"},
      {[](CatalogBundle& base) { base.InternalId = "http://host/base.{Property}"; }, "unsafe name"},
      {[](CatalogBundle& base) { base.InternalId = "/etc/base"; }, "neither"},
      {[](CatalogBundle& base) { base.InternalId = "FILE:///dev/base"; }, "neither"},
      {[](CatalogBundle& base) { base.InternalId = "{Vantory.CachePath}/base"; }, "neither"},
      {[](CatalogBundle& base) { base.InternalId = "{Vantory.RuntimePath}2/base"; }, "neither"},
      {[](CatalogBundle& base) { base.InternalId = "{Vantory.RuntimePath}/.{Empty}./base"; },
       "neither"},
      {[](CatalogBundle& base) { base.Hash.replace(0, 3, "../"); }, "no valid hash"},
      {[](CatalogBundle& base) { base.Size = -1; }, "no valid size"},
      {[](CatalogBundle& base) { base.Size = INT64_MAX; }, "no valid size"},
      {[](CatalogBundle& base) {
         base.Assets.push_back({"key", "Sound"});
       },
       "not a type"},
      {[](CatalogBundle& base) {
         base.Assets.push_back({.Key = "key", .Type = "Bytes", .CloneSize = INT64_MAX});
       },
       "no valid size"},
  };
  for (const auto& [spoil, error] : cases) {
    // Starts from the good catalog every time, so that each error comes from a single change.
    CatalogData bad = good;
    spoil(bad.Bundles[1]);
    content.PublishCatalog(bad.ToText());
    ExpectUpdateFails(error);
  }
  CatalogData twins = good;
  twins.Bundles.push_back(good.Bundles[0]);
  // The strings in a record's lists count as well as the records.
  CatalogData labelled = good;
  labelled.Bundles[1].Assets.push_back({"key", "Bytes", {"Many"}});
  std::string manyLabels = labelled.ToText();
  std::string labels;
  // Three million empty strings are only 9 MB of text but cost far more once they are objects, so
  // it is the number of values that has to be limited, not just the length of the file.
  for (int i = 0; i < 3'000'000; ++i) labels += "\"\",";
  // Swaps the 6 characters of "Many" with its quotes for the long list. The list ends in a comma,
  // so one more empty string completes it.
  manyLabels.replace(manyLabels.find("\"Many\""), 6, labels + "\"\"");
  // Values that no record keeps count as well.
  std::string emptyLists = "{\"Other\": [";
  for (int i = 0; i < 2'000'000; ++i) emptyLists += "[],";
  // The list also ends in a comma, so a last pair of brackets closes it as valid JSON.
  emptyLists += "[]], \"Bundles\": []}";
  // And so do the bytes of its strings, also those of the members that nothing reads.
  std::string longMemberName = good.ToText();
  // Goes in right after the opening brace, as a first member with a name of 33 MiB and the value
  // 0.
  longMemberName.insert(1, "\"" + std::string(33 << 20, 'k') + "\":0,");
  const std::pair<std::string, std::string> texts[] = {
      {"{\"Bundles\"", "JSON"},
      {"[]", "JSON"},
      {"{}", "no bundles"},
      {twins.ToText(), "same file name"},
      {emptyLists, "budget of a catalog"},
      {manyLabels, "budget of a catalog"},
      {longMemberName, "budget of a catalog"},
      // A byte order mark turns no budget off.
      {"\xEF\xBB\xBF" + emptyLists, "budget of a catalog"},
      {"\xEF\xBB\xBF" + manyLabels, "budget of a catalog"},
  };
  for (const auto& [text, error] : texts) {
    content.PublishCatalog(text);
    ExpectUpdateFails(error);
  }
}

// Members that no record keeps may hold any number, and of members that share a name the last one
// counts, a null one leaving the field as it began.
TEST_F(Catalogs, ReadsLargeNumbersAndRepeatedMembersAsTheTreeReaderDoes) {
  // The catalog is only parsed here, never published, so nothing has to be initialised.
  const std::string text = content.Catalog().ToText();
  const std::string size = "\"Size\":" + std::to_string(content.Catalog().Bundles[0].Size);
  // Puts other members in place of the first bundle's size. It looks for the exact text that the
  // writer produces, without spaces.
  const auto with = [&](const std::string& members) {
    std::string edited = text;
    edited.replace(edited.find(size), size.size(), members);
    return edited;
  };
  // The large number is 2 to the power of 64, one more than an unsigned 64-bit integer holds. In a
  // member that is skipped it does no harm, in Size it is an error. A bad Size followed by a good
  // one passes, and the other way round does not.
  const std::pair<std::string, std::string> cases[] = {
      {"{\"BuildId\": 18446744073709551616," + text.substr(1), ""},
      {"{\"BuildId\": -1e300," + text.substr(1), ""},
      {with("\"Size\": \"x\"," + size), ""},
      {with("\"Size\": 18446744073709551616"), "expected a whole number"},
      {with(size + ",\"Size\": null"), "no valid size"},
      {with(size + ",\"Size\": \"x\""), "expected a whole number"},
  };
  for (const auto& [edited, error] : cases) {
    std::string outcome;
    try {
      EXPECT_EQ(CatalogData::Parse(edited).Bundles.size(), content.Catalog().Bundles.size());
    } catch (const Base::FormatError& refusal) {
      outcome = refusal.what();
    }
    if (error.empty()) {
      // Prints only the start of the text, as a whole catalog would bury the message.
      EXPECT_EQ(outcome, "") << edited.substr(0, 200);
    } else {
      EXPECT_THAT(outcome, HasSubstr(error)) << edited.substr(0, 200);
    }
  }
}

TEST_F(Catalogs, AnErrorQuotesOnlyTheStartOfATextFromTheServer) {
  content.Initialize();
  CatalogData bad = content.Catalog();
  std::string nextLines;
  // This control character takes two bytes in UTF-8, so the name has 200,000 bytes, and the 400
  // that are quoted below are 200 whole characters.
  for (int i = 0; i < 100'000; ++i) nextLines += "\u0085";
  bad.Bundles[0].Dependencies = {nextLines};
  content.PublishCatalog(bad.ToText());
  const std::string error = Update();
  EXPECT_THAT(error, HasSubstr("the unknown \"" + nextLines.substr(0, 400) + "...\"."));
  // Bounds the entire message, so that the long name cannot slip in a second time elsewhere.
  EXPECT_LT(error.size(), 1000);
}

TEST_F(Catalogs, BundlesMayLieOnAnotherServerInTheApplicationOrBesideALocalCatalog) {
  content.UseServer("file://" + content.WebRoot().string());
  content.Initialize();
  content.Publish(Release("new"));
  CatalogData catalog = content.Catalog();
  CatalogBundle other = catalog.Bundles[1];
  // One bundle on another host and one in the application's folder. Nothing depends on them, so
  // they only have to be accepted and loading "a" does not try to fetch them.
  for (const char* id : {"https://host/far.bundle", "{Vantory.RuntimePath}/Linux/near.bundle"}) {
    other.InternalId = id;
    catalog.Bundles.push_back(other);
  }
  content.PublishCatalog(catalog.ToText());
  EXPECT_EQ(Update(), "");
  EXPECT_EQ(content.LoadText("a"), "new");
}

TEST(CatalogData, TakesALongChainOfBundlesUnlessTooManyAssetsNeedIt) {
  // Each bundle needs the one before it, so a walk over the dependencies goes 20,000 deep.
  constexpr std::size_t Length = 20'000;
  CatalogData chain;
  for (std::size_t i = 0; i < Length; ++i) {
    chain.Bundles.push_back({std::to_string(i), std::string(32, '0'), /*Size=*/1});
    if (i > 0) chain.Bundles.back().Dependencies = {std::to_string(i - 1)};
  }
  chain.Bundles.back().Assets = {{"top", "Bytes"}};
  chain.Validate();
  // Gets its own copy, so the change to `chain` further down does not reach the locator.
  const CatalogLocator locator("chain", std::make_shared<CatalogData>(chain));
  // The bundle that holds "top" counts as one of its dependencies, so the number is the full
  // length.
  EXPECT_EQ(locator.Locate("top").at(0)->Dependencies().size(), Length);

  // 2000 assets that each need 20,000 bundles make 40 million dependencies, although the catalog
  // itself stays small.
  chain.Bundles.back().Assets.resize(2000, {"top", "Bytes"});
  EXPECT_THROW(chain.Validate(), Base::FormatError);
}

TEST_F(Catalogs, AFailedInitialisationNamesItsFileAndCanBeRetried) {
  // Starts the queue with a limit other than the 5 in the settings, so the last line shows that
  // the initialisation which succeeds applies its own.
  VellWebRequestQueue::Init(16);
  const fs::path file = content.AppDir() / "vantory" / "settings.json";
  const std::string intact = Base::ReadFile(file);
  fs::remove(file);
  const auto missing = content.Await(InitializeAsync());
  EXPECT_THAT(missing->ErrorMessage(), HasSubstr(file));
  Base::ReplaceFile(file, "{");
  EXPECT_THAT(content.Await(InitializeAsync())->ErrorMessage(), HasSubstr(file));
  // A failed initialisation leaves no catalog to check, so the check has to report a failure as
  // well.
  EXPECT_FALSE(content.Await(CheckForCatalogUpdates())->Succeeded());

  Base::ReplaceFile(file, intact);
  // Drops the handle at once. The load that follows still has to find the catalog.
  InitializeAsync().Release();
  EXPECT_EQ(content.LoadText("a"), "old");
  EXPECT_EQ(VellWebRequestQueue::MaxRequests(), 5);
}

TEST_F(Catalogs, AnInitialisationFromBeforeAResetRegistersNothing) {
  // Not awaited until after the reset, so it is still under way when the state it belongs to is
  // thrown away. It may finish without an error but must not add its catalog to the new state.
  const auto overtaken = InitializeAsync();
  Reset();
  EXPECT_TRUE(content.Await(overtaken)->Succeeded());
  EXPECT_THAT(LocatorRecords(), IsEmpty());
}

TEST(CatalogUpdateOnStart, UsesTheServerWhenItCanAndTheCacheWhenNot) {
  const ConsoleCapture console;
  TestContent content(Release("old", /*updateOnStart=*/true));
  content.Publish(Release("new"));
  // The application carries "old", and initialising alone has to bring in "new", with no call for
  // an update.
  content.Initialize();
  EXPECT_EQ(content.LoadText("a"), "new");

  Reset();
  // With no server to reach, "new" can come only from the catalog and the bundle that the first
  // start cached.
  content.UseServer(TestServer::DeadUrl());
  content.Initialize();
  EXPECT_EQ(content.LoadText("a"), "new");
}

// Each release renames its level's bundle, of 4 MiB, which the old names would leave behind.
Pack::Manifest ReleaseOfLevel(int number) {
  // Seeded with the release number, so every release has its own bytes and gets the same ones on
  // each run.
  std::mt19937_64 random(number);
  std::string bytes(4 << 20, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  const std::string level = "level" + std::to_string(number);
  // "menu" is the same in every release, so its cached file has to survive all the updates.
  return {.Bundles = {{"menu", {BytesAsset("menu", "the same")}, {"All"}},
                      {level, {BytesAsset(level, bytes)}, {"All"}, {}, false, false}}};
}

TEST(BundleCacheOverReleases, KeepsWhatACatalogOnTheDeviceNamesOrWhatIsInUse) {
  const ConsoleCapture console;
  TestContent content(ReleaseOfLevel(0));
  content.Initialize();
  const fs::path cache = content.CacheDir() / "bundles";
  const auto update = [&](int number) {
    content.Publish(ReleaseOfLevel(number));
    // An ASSERT in a lambda leaves only the lambda, so after a failure here the test itself goes
    // on.
    const auto check = content.Await(CheckForCatalogUpdates());
    ASSERT_EQ(content.Await(UpdateCatalogs(check->Result()))->ErrorMessage(), "");
    ASSERT_EQ(content.Await(DownloadDependenciesAsync("All"))->ErrorMessage(), "");
  };
  // Gives one entry for each file, so a bundle cached in two versions would appear twice.
  const auto cachedFolders = [&] {
    std::vector<std::string> folders;
    for (const std::string& file : FilesIn(cache)) folders.push_back(fs::path(file).parent_path());
    return folders;
  };

  ASSERT_EQ(content.Await(DownloadDependenciesAsync("All"))->ErrorMessage(), "");
  update(1);
  // Keeps "level1" in use while the catalogs move on. Ownership sits in an optional so that the
  // test can end it at a chosen point.
  std::optional held(content.Await(LoadAssetAsync<Engine::TextAsset>("level1")));
  ASSERT_TRUE(held.value()->Succeeded());
  for (int number = 2; number <= 32; ++number) update(number);
  // The application's own catalog names the first level.
  EXPECT_THAT(cachedFolders(), ElementsAre("level0", "level1", "level32", "menu"));
  EXPECT_EQ(held.value()->Result()->Bytes().size(), 4u << 20);

  // Once released, "level1" has nothing left to keep it, and the next update removes it along with
  // "level32".
  held.reset();
  update(33);
  EXPECT_THAT(cachedFolders(), ElementsAre("level0", "level33", "menu"));
  EXPECT_EQ(FilesIn(cache).size(), 3u);
}

TEST(CatalogLocator, FindsKeysAndLabelsByTypeWithEveryBundleTheyNeed) {
  Pack::Asset sized = TemplateAsset("door");
  // One label equals the asset's own key, which must not make the key appear twice.
  sized.Labels = {"House", "door"};
  sized.CloneSize = 7;
  // A diamond: "a" needs "b" and "c", and both need "d". The label "House" is given to the whole
  // bundle, so the texture answers to it too.
  TestContent content({.Bundles = {{"a", {sized, TextureAsset("door")}, {"House"}, {"b", "c"}},
                                   {"b", {}, {}, {"d"}},
                                   {"c", {}, {}, {"d"}},
                                   {"d"}}});
  const LocatorPtr locator = content.Initialize();

  EXPECT_THAT(locator->Keys(), ElementsAre("door", "House"));
  // Asking without a type finds the same locations as asking for the base type of both assets.
  EXPECT_EQ(Locate("House"), Locate("door", &Reflection::TypeOf<Engine::Object>()));
  const LocationList nodes = Locate("House", &Reflection::TypeOf<Engine::SceneNode>());
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]->Dependencies(), locator->AllDependencies());
  EXPECT_EQ(ResourceLocationExtension::GetCloneSize(nodes[0]), 7);
  // The second location is the texture, which states no clone size and so reports 0.
  EXPECT_EQ(ResourceLocationExtension::GetCloneSize(Locate("door").at(1)), 0);
}

}  // namespace
}  // namespace Vantory
