/*
 * Loads assets from bundles and checks what comes back, what stays in the bundle cache and how
 * many requests reached a local test server. The server can be told to spoil its responses, so
 * most tests set a fault or a request option, load "a" and count. A file that has landed in the
 * cache satisfies later loads without a request, so tests that go through several cases empty the
 * cache between them. The later tests stand apart from the shared fixture and cover decoding
 * limits, thousands of bundles at once and bodies written on several threads.
 */
#include "content/delivery/bundle_resource.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <random>

#include "content/delivery/request_options.h"
#include "content/resources/resource_manager.h"
#include "content/webqueue/vell_web_request_queue.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/engine/frame_loop.h"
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
using testing::SizeIs;
using testing::StartsWith;

class Bundles : public testing::Test {
 protected:
  // Locations exist only once the catalog is loaded, and Options() looks one up, so each test
  // starts initialised.
  Bundles() { content.Initialize(); }

  // Reaches the options through the location of "a", whose first dependency is its bundle. The
  // result is a reference into that location's data, so what a test writes here acts on the next
  // load of "a".
  RequestOptions& Options() {
    return *Locate("a").at(0)->Dependencies().at(0)->Data<BundleRequestOptions>();
  }
  std::vector<std::string> Cached() { return FilesIn(content.CacheDir() / "bundles"); }

  // Loads "a" while something is wrong, and again once `mend` has put it right.
  void ExpectFailureThenSuccess(const std::string& error, const std::function<void()>& mend) {
    EXPECT_THAT(content.LoadText("a"), testing::AllOf(StartsWith("failed"), HasSubstr(error)));
    // Has to come before `mend`, since the successful load that follows does fill the cache.
    EXPECT_THAT(Cached(), IsEmpty());
    mend();
    EXPECT_EQ(content.LoadText("a"), "first");
    // Without this the next case would be answered from the cache and never meet its fault.
    BundleCache::Default().ClearAll();
  }

  // Declared before `content`, so it is built first and destroyed last and also captures what the
  // content prints while it starts and shuts down.
  ConsoleCapture console;
  // "a" and "b" share one bundle that has to be fetched, while "c" lies in a bundle packaged with
  // the application and loads without a request.
  TestContent content{{.Bundles = {
                           {"remote", {BytesAsset("a", "first"), BytesAsset("b", "second")}},
                           {"shipped", {BytesAsset("c", "third")}, {}, {}, /*Packaged=*/true},
                       }}};
};

TEST_F(Bundles, ABadResponseFailsAndLeavesNothingBehind) {
  const std::pair<Fault, std::string> cases[] = {
      {Fault::NotFound, "404"},           {Fault::ServerError, "500"},
      {Fault::RedirectLoop, "redirects"}, {Fault::RedirectToLocalFile, "file"},
      {Fault::CutShort, "closed"},        {Fault::Altered, "size and hash"},
      {Fault::NeverEnds, "longer than"},  {Fault::Stalls, "timeout"},
  };
  for (const auto& [fault, error] : cases) {
    // The comparison turns into 1 for the stalled response and 0 for the others, so one case alone
    // runs with a timeout set. The mending step puts it back to 0 before the second load.
    Options().Timeout = fault == Fault::Stalls;
    content.Server().SetFault("remote", fault);
    ExpectFailureThenSuccess(error, [&] {
      content.Server().ClearFaults();
      Options().Timeout = 0;
    });
  }
}

TEST_F(Bundles, SoDoesABadServerOrAFullDisk) {
  // Serves the same folder as the usual server, so the files are all there and the certificate is
  // the one thing that can fail the load.
  const TestServer untrusted(content.WebRoot(), TestServer::Scheme::UntrustedHttps);
  content.UseServer(untrusted.Url());
  ExpectFailureThenSuccess("certificate", [&] { content.UseServer(); });

  content.UseServer(TestServer::DeadUrl());
  ExpectFailureThenSuccess("connect", [&] { content.UseServer(); });

  // Stands in for a full disk: no file of this process may grow beyond 50 bytes. It sits in an
  // optional so that the mending step can lift the limit by destroying it, before the second load
  // writes the bundle.
  std::optional<ProcessLimit> fullDisk(std::in_place, RLIMIT_FSIZE, 50);
  ExpectFailureThenSuccess("Could not write", [&] { fullDisk.reset(); });
}

TEST_F(Bundles, TheRetryCountAndRedirectLimitAct) {
  const struct {
    RequestOptions Options;
    Fault Kind;
    bool Succeeds;
    // Requests the server should see, the first one included. With RetryCount 5 and two responses
    // cut short, the third succeeds, which makes 3. With RedirectLimit 1, the second redirect is
    // one too many, which makes 2. A limit of INT_MAX is held to MaxRedirectLimit, so the count
    // ends one above that.
    std::size_t Requests;
    // How many responses the fault spoils before the server answers properly. The last case passes
    // -1 for a loop that outlasts the limit.
    int Times = 2;
  } cases[] = {
      {{.RetryCount = 1}, Fault::Altered, false, 2},
      {{.RetryCount = 5}, Fault::CutShort, true, 3},
      {{.RedirectLimit = 1}, Fault::RedirectLoop, false, 2},
      {{.RedirectLimit = 2}, Fault::RedirectLoop, true, 3},
      {{.RedirectLimit = INT_MAX},
       Fault::RedirectLoop,
       false,
       RequestOptions::MaxRedirectLimit + 1,
       /*Times=*/-1},
  };
  for (const auto& test : cases) {
    // Assigns through a reference to the base type, so it resets the retry, redirect and timeout
    // settings of the previous case but leaves the members that BundleRequestOptions adds, such as
    // BundleSize, as they are.
    Options() = test.Options;
    content.Server().ClearRequests();
    content.Server().SetFault("remote", test.Kind, test.Times);
    // One comparison serves both outcomes: a failed load gives an error text, which is not
    // "first".
    EXPECT_EQ(content.LoadText("a") == "first", test.Succeeds);
    EXPECT_THAT(content.BundleRequests(), SizeIs(test.Requests));
    BundleCache::Default().ClearAll();
  }
}

TEST_F(Bundles, AStatedSizeIsBoundByTheRoomOfTheDataFolder) {
  // A reference into the location's data, so assigning to `size` changes what the next load
  // believes the bundle to measure.
  std::int64_t& size =
      Locate("a").at(0)->Dependencies().at(0)->Data<BundleRequestOptions>()->BundleSize;
  const auto room = static_cast<std::int64_t>(fs::space(content.DataDir()).available);
  const struct {
    std::int64_t Size;
    std::string Error;
    // Tells the two refusals apart: 1 means the size was found wrong after the transfer, 0 that it
    // was turned down before anything was sent.
    std::size_t Requests;
  } cases[] = {
      // More than a bundle's assets may decode to, as a file of stored sounds may be: it is
      // fetched, and only then found to be another.
      {std::int64_t{300} << 20, "size and hash", 1},
      {room + 1, "the data folder has room for", 0},
  };
  for (const auto& [stated, error, requests] : cases) {
    size = stated;
    content.Server().ClearRequests();
    EXPECT_THAT(content.LoadText("a"), HasSubstr(error));
    EXPECT_THAT(content.BundleRequests(), SizeIs(requests)) << error;
    EXPECT_THAT(Cached(), IsEmpty());
  }
}

TEST_F(Bundles, EachRetryWaitsTwiceAsLongWhileTheFramesGoOn) {
  double lastFrame = Engine::Time::RealtimeSinceStartup();
  double longestFrame = 0;
  // Declared after the variables its callback writes to, so it unsubscribes before they go.
  const Base::ScopedSubscription watch = Engine::FrameLoop::BeforeUpdate().Subscribe([&] {
    const double now = Engine::Time::RealtimeSinceStartup();
    // The exchange stores the new time and hands back the old one, so each call measures the gap
    // since the previous frame.
    longestFrame = std::max(longestFrame, now - std::exchange(lastFrame, now));
  });
  Options().RetryCount = 2;
  content.Server().SetFault("remote", Fault::ServerError);
  const double start = lastFrame;

  EXPECT_THAT(content.LoadText("a"), HasSubstr("500"));
  EXPECT_THAT(content.BundleRequests(), SizeIs(3));
  // With two retries the waits are one and two times FirstRetryWait, three in all. A third retry
  // would add four more.
  const double waits = RequestOptions::FirstRetryWait * 3;
  EXPECT_GE(Engine::Time::RealtimeSinceStartup() - start, waits);
  // A wait that blocked the thread would show up as one frame at least as long as the first wait.
  EXPECT_LT(longestFrame, RequestOptions::FirstRetryWait);
}

TEST_F(Bundles, ADamagedFileInTheCacheIsFetchedAgain) {
  content.LoadText("a");
  const fs::path file = content.CacheDir() / "bundles" / Cached().at(0);
  const std::string intact = Base::ReadFile(file);
  Damage(file);
  EXPECT_EQ(content.LoadText("a"), "first");
  fs::resize_file(file, 10);
  // A truncated file counts as not cached at all: the size still to download is that of the whole
  // bundle, not of the part that is gone.
  EXPECT_EQ(content.Await(GetDownloadSizeAsync("a"))->Result(), std::ssize(intact));
  EXPECT_EQ(content.LoadText("a"), "first");

  EXPECT_EQ(Base::ReadFile(file), intact);
  // One request for the first load, one after the damage and one after the truncation. Asking for
  // the download size adds none.
  EXPECT_THAT(content.BundleRequests(), SizeIs(3));

  // A damaged packaged bundle is an error for the caller, unlike the cached one above, which was
  // quietly fetched again.
  Damage(Locate("c").at(0)->Dependencies().at(0)->ResolvedId());
  EXPECT_THAT(content.LoadText("c"), HasSubstr("damaged"));
}

TEST_F(Bundles, LoadsShareOneTransferThatWaitsInTheQueue) {
  VellWebRequestQueue::PauseRequests();
  const auto a = LoadAssetAsync("a");
  const auto b = LoadAssetAsync("b");
  // Giving up one of three loads must not cancel the transfer that the other two still wait for.
  LoadAssetAsync("a").Release();
  // A packaged bundle does not pass through the web queue, so it loads even while the queue is
  // paused.
  EXPECT_EQ(content.LoadText("c"), "third");
  EXPECT_EQ(VellWebRequestQueue::PriorityStatus().PausedCount(), 1);

  VellWebRequestQueue::ResumeRequests();
  EXPECT_TRUE(content.Await(a)->Succeeded());
  EXPECT_TRUE(content.Await(b)->Succeeded());
  EXPECT_THAT(content.BundleRequests(), SizeIs(1));
}

TEST_F(Bundles, AnUrgentLoadThroughAnotherCatalogHurriesTheSharedTransfer) {
  VellWebRequestQueue::PauseRequests(ResourcePriority::Low);
  const ScopedHandle background(DownloadDependenciesAsync("a"));
  // Starts over with new locations while the first download is still waiting, so the urgent load
  // below comes from a different catalog object and can meet the old one only in the shared
  // transfer.
  Reset();
  content.Initialize();

  Locate("a").at(0)->Dependencies().at(0)->SetPriority(ResourcePriority::VeryHigh);
  EXPECT_EQ(content.LoadText("a"), "first");
  EXPECT_TRUE(background->Succeeded());
  EXPECT_THAT(content.BundleRequests(), SizeIs(1));
}

TEST_F(Bundles, ReleasingTheQueueAbortsAWaitingLoadSilently) {
  // Retries are allowed, so the failure also shows that an abort is not retried.
  Options().RetryCount = 3;
  VellWebRequestQueue::PauseRequests();
  const ScopedHandle load(LoadAssetAsync("a"));
  VellWebRequestQueue::Release();

  // Stops the test unless the load has failed, because rethrowing a null exception pointer is
  // undefined. No frame runs after Release(), so the failure has to be there at once.
  ASSERT_EQ(load->Status(), OperationStatus::Failed);
  EXPECT_THROW(std::rethrow_exception(load->OperationException()), AbortedWebRequestException);
  EXPECT_THAT(console.Messages(), IsEmpty());
}

// Writes down bundle events in order and keeps a running balance of bytes, which is back at zero
// once every reported allocation has been reported freed. The overloads for other memory are left
// empty.
struct BundleLog : IExternalAllocationReporter {
  void ReportAssetBundleMemoryAllocated(std::string_view name, std::int64_t bytes) override {
    Reports.push_back("+" + std::string(name));
    Bytes += bytes;
  }
  void ReportAssetBundleMemoryFreed(std::string_view name, std::int64_t bytes) override {
    Reports.push_back("-" + std::string(name));
    Bytes -= bytes;
  }
  void ReportAssetBundleLeak(std::string_view name) override {
    Reports.push_back("leaked " + std::string(name));
  }
  void ReportMemoryAllocated(std::string_view, std::int64_t) override {}
  void ReportMemoryAllocated(std::string_view, bool) override {}
  void ReportMemoryFreed(std::string_view, std::int64_t) override {}
  void ReportMemoryFreed(std::string_view, bool) override {}

  std::vector<std::string> Reports;
  std::int64_t Bytes = 0;
};

TEST_F(Bundles, LoadsUnloadsAndLeaksAreReported) {
  const auto log = std::make_shared<BundleLog>();
  ResourceManager::SetExternalAllocationReporter(log);
  {
    const auto a = content.Await(LoadAssetAsync("a"));
    content.LoadText("b");
    // Two assets of one bundle count its size once, not twice.
    EXPECT_EQ(log->Bytes, content.Catalog().Bundles[0].Size);
  }
  EXPECT_EQ(log->Bytes, 0);
  {
    const OperationHandle neverReleased = LoadAssetAsync("c");
    // Steps the frames instead of using Await, whose result would release the handle at the end of
    // the scope and so hide the leak.
    content.StepUntil([&] { return neverReleased.IsDone(); });
  }
  EXPECT_THAT(log->Reports, ElementsAre("+remote", "-remote", "+shipped", "leaked shipped"));
}

TEST(BundleResource, DoesNotInflateAnAssetBeyondItsStatedSizeOrTheBudget) {
  const TempDir folder;
  const AssetName name{AssetKind::Bytes, "zeros"};
  // A mebibyte of zeros shrinks to very little, so the archive is small although its entry is not.
  const Base::ZipEntry entries[] = {{name.ToString(), std::string(1 << 20, '\0')}};
  const std::pair<std::uint32_t, std::string> cases[] = {{10, "longer than"},
                                                         {Base::MaxZipEntrySize + 1, "budget"}};
  for (const auto& [statedSize, error] : cases) {
    std::string zip = Base::MakeZip(entries, /*compressed=*/true);
    // The size's place in the entry's record in the directory.
    std::memcpy(&zip[zip.rfind("PK\1\2") + 24], &statedSize, sizeof statedSize);
    Base::ReplaceFile(folder / "bomb", zip);
    EXPECT_THAT([&] { BundleResource({}, folder / "bomb", false).Decode(name); },
                testing::ThrowsMessage<Base::FormatError>(HasSubstr(error)));
  }
}

TEST(BundleResource, DoesNotDecodeATextureWithTooManyPixels) {
  std::string png = TextureAsset("huge").Text.value();
  // Width and height follow the 8 bytes of signature and the 8 of chunk length and type, hence
  // offset 16, highest byte first. The explicit length of 8 keeps the zero bytes, at which the
  // literal would otherwise end.
  png.replace(16, 8, std::string("\0\0\x40\0\0\0\x40\0", 8));  // 16384 by 16384.
  TestContent content({.Bundles = {{"art", {{"huge", "Texture", png}}}}});
  const ConsoleCapture console;
  content.Initialize();
  EXPECT_THAT(content.Await(LoadAssetAsync("huge"))->ErrorMessage(),
              HasSubstr("over the budget of a texture"));
}

TEST(ManyBundles, DownloadAndStayLoadedWithFewDescriptors) {
  constexpr std::size_t Count = 2000;
  Pack::Manifest manifest;
  for (std::size_t i = 0; i < Count; ++i) {
    const std::string name = std::to_string(i);
    manifest.Bundles.push_back({name, {BytesAsset(name, name)}, {"All"}});
  }
  TestContent content(manifest);
  // Far fewer descriptors than bundles, so neither a finished download nor a loaded bundle may
  // keep a file open. The limit starts after the content is set up and ends before it is torn
  // down.
  const ProcessLimit descriptors(RLIMIT_NOFILE, 256);
  content.Initialize();

  const auto download = content.Await(DownloadDependenciesAsync("All"));
  EXPECT_EQ(download->ErrorMessage(), "");
  const auto assets = content.Await(
      ResourceManager::ProvideResources<std::shared_ptr<Engine::TextAsset>>(Locate("All")));
  ASSERT_THAT(assets->Result(), SizeIs(Count)) << assets->ErrorMessage();
  EXPECT_EQ(assets->Result().back()->Bytes(), "1999");
  // Still one request for each bundle: the assets were loaded from what the download had cached.
  EXPECT_THAT(content.BundleRequests(), SizeIs(Count));
}

// Large bodies arrive in many pieces, which are written and hashed on other threads than the
// transfers' while other bundles arrive beside them.
TEST(ManyBundles, NoBodyThatIsAlteredOrCutShortLandsInTheCache) {
  // Default seeded, so the bodies are the same on every run. Random bytes hardly compress and keep
  // each transfer at about 4 MiB.
  std::mt19937_64 random;
  Pack::Manifest manifest;
  for (const char* name : {"intact", "altered", "cut", "also-intact"}) {
    std::string bytes(4 << 20, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    manifest.Bundles.push_back({name, {BytesAsset(name, bytes)}, {"All"}, {}, {}, false});
  }
  TestContent content(manifest);
  content.Initialize();
  const fs::path cache = content.CacheDir() / "bundles";
  // Finds the file that the server hands out for a bundle, which lies in a folder named after its
  // hash.
  const auto servedFile = [&](std::string_view name) {
    for (const auto& bundle : content.Catalog().Bundles) {
      if (bundle.Name() == name)
        return content.RemoteDir() / bundle.Hash / (bundle.Name() + ".bundle");
    }
    throw std::out_of_range(std::string(name));
  };

  for (int round = 0; round < 3; ++round) {
    content.Server().SetFault("altered", Fault::Altered);
    content.Server().SetFault("cut", Fault::CutShort);
    EXPECT_FALSE(content.Await(DownloadDependenciesAsync("All"))->Succeeded());
    // The download as a whole fails, and how many intact bundles land first is left open. What did
    // land must be an intact one and equal the served file byte for byte.
    for (const std::string& file : FilesIn(cache)) {
      const std::string name = fs::path(file).parent_path();
      EXPECT_THAT(name, testing::AnyOf("intact", "also-intact"));
      // Compares inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
      EXPECT_TRUE(Base::ReadFile(cache / file) == Base::ReadFile(servedFile(name))) << file;
    }
    BundleCache::Default().ClearAll();
  }
  content.Server().ClearFaults();
  EXPECT_TRUE(content.Await(DownloadDependenciesAsync("All"))->Succeeded());
  EXPECT_THAT(FilesIn(cache), SizeIs(4));
}

TEST(BundleCache, RefusesNamesThatCouldLeaveItsFolder) {
  // The name becomes part of a path under the cache folder, so an empty one, a parent reference
  // and a separator are each refused with an exception.
  for (const char* name : {"", "..", "../a", "a/b"}) {
    EXPECT_THROW(BundleCache("cache").NewDownload({name}), std::invalid_argument) << name;
  }
}

}  // namespace
}  // namespace Vantory
