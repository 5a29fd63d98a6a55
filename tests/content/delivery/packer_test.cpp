#include "pack/packer.h"

#include <gmock/gmock.h>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/zip_archive.h"
#include "support/test_content.h"

namespace Pack {
namespace {

using Testing::BytesAsset;

TEST(Packer, TheSameManifestGivesTheSameBytesInAnyTimeZone) {
  const Testing::TempDir folder;
  Base::ReplaceFile(folder / "art/a.txt", "from a file");
  Base::ReplaceFile(folder / "manifest.json", R"({"Bundles": [
      {"Name": "ui", "Requests": {"Timeout": 5}, "Assets": [{"Key": "门", "File": "art/a.txt"}]}]})");
  const Manifest manifest = Manifest::Read(folder / "manifest.json");

  const std::string hash = PackRelease(manifest, {.WebRoot = folder / "web"});
  ::setenv("TZ", "XYZ-9", 1);
  ::tzset();
  EXPECT_EQ(PackRelease(manifest, {.AppFolder = folder / "app"}), hash);

  const auto published = folder / "web/client-assets";
  const auto bundle =
      Vantory::CatalogData::Parse(Base::ReadFile(published / ("catalog_" + hash + ".json")))
          .Bundles.at(0);
  EXPECT_EQ(bundle.Requests.Timeout, 5);
  const auto file = published / bundle.Hash / "ui.bundle";
  EXPECT_EQ(Base::ZipArchive(file).Read("Bytes/门"), "from a file");
  // The first entry's time and date are the earliest that the format has, not the clock's.
  EXPECT_EQ(Base::ReadFile(file).substr(10, 4), std::string("\0\0\x21\0", 4));
}

TEST(Packer, RefusesABadManifestAndPublishesNoCatalog) {
  const std::vector<Bundle> cases[] = {
      {{"../x"}},
      {{"a"}, {"a"}},
      {{"a", {}, {}, {"b"}}, {"b", {}, {}, {"a"}}},
      {{"a", {BytesAsset("twice", "1"), BytesAsset("twice", "2")}}},
      {{"a", {{"no source"}}}},
      {{"a", {{"key", "Sound", "text"}}}},
  };
  const Testing::TempDir web;
  for (const auto& bundles : cases) {
    EXPECT_THROW(PackRelease({.Bundles = bundles}, {.WebRoot = web.Path()}), Base::FormatError);
  }
  EXPECT_THAT(Testing::FilesIn(web.Path()), testing::Each(testing::EndsWith(".bundle")));
}

}  // namespace
}  // namespace Pack
