#include "content/updates/download_utils.h"

#include <gmock/gmock.h>

#include "platform/base/errors.h"
#include "support/console_capture.h"
#include "support/test_content.h"

namespace Vantory {
namespace {

using namespace Testing;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Downloads : public testing::Test {
 protected:
  Downloads() { content.Initialize(); }

  std::int64_t SizeOf(int bundle) { return content.Catalog().Bundles[bundle].Size; }

  TestContent content{{.Bundles = {
                           {"a", {BytesAsset("a", "1")}, {"Both"}, {"shared"}},
                           {"b", {BytesAsset("b", "22")}, {"Both"}, {"shared", "shipped"}},
                           {"shared", {BytesAsset("shared", "333")}},
                           {.Name = "shipped", .Packaged = true},
                       }}};
};

TEST_F(Downloads, SizesCountEachRemoteBundleOnceAndAskNoServer) {
  const std::int64_t all = SizeOf(0) + SizeOf(1) + SizeOf(2);
  EXPECT_EQ(DownloadUtils::GetDownloadSizeAssumeSyncSuccess("Both"), all);
  EXPECT_EQ(DownloadUtils::GetDownloadSizeAssumeSyncSuccess(Locate("Both")), all);
  EXPECT_EQ(DownloadUtils::GetDownloadSizeAssumeSyncSuccess(
                std::vector<ContentKey>{"a", Locate("b").at(0), "a"}),
            all);
  EXPECT_EQ(DownloadUtils::GetCachedCount(Locate("Both")), 1);
  EXPECT_THAT(content.Server().Requests(), IsEmpty());

  const ConsoleCapture console;
  const ScopedHandle unknown(
      DownloadUtils::GetDownloadSizeAsync(std::vector<ContentKey>{"a", "?"}));
  EXPECT_EQ(unknown->ErrorMessage(), InvalidKeyError("?").what());
  EXPECT_EQ(DownloadUtils::GetDownloadSizeFromHandle(*unknown), 0);
  EXPECT_FALSE(unknown->IsValid());
  EXPECT_THROW(DownloadUtils::GetCachedCount({nullptr}), Base::NullReferenceError);
}

TEST_F(Downloads, ASizeStaysUntilTheSizesAreCleared) {
  std::vector<std::string> loaded;
  const auto [download, size] = DownloadUtils::DownloadAndGetSizeForDependenciesAsync(
      Locate("Both"), /*autoReleaseHandle=*/true,
      [&](const BundlePtr& bundle) { loaded.push_back(bundle->Name()); });
  const auto later = DownloadUtils::GetDownloadSizeWithChain(download, "Both");
  EXPECT_FALSE(later.IsDone());

  EXPECT_EQ(content.Await(later)->Result(), size);
  EXPECT_FALSE(download.IsValid());
  EXPECT_THAT(loaded, UnorderedElementsAre("a", "b", "shared", "shipped"));

  DownloadUtils::ClearCachedComputedSizes();
  EXPECT_EQ(DownloadUtils::GetDownloadSizeAssumeSyncSuccess("Both"), 0);
  EXPECT_EQ(DownloadUtils::GetCachedCount(Locate("Both")), 4);
}

}  // namespace
}  // namespace Vantory
