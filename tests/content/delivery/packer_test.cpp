/*
 * Packs manifests into releases in temporary folders and checks either the files that come out or
 * the exact words of the refusal. A shared helper turns packing into a string, so that accepted
 * and refused assets can stand in one table. The refusals cover broken manifests, JSON that does
 * not parse, images and binaries that the application would not load, and code modules that no
 * longer match their build.
 */
#include "pack/packer.h"

#include <gmock/gmock.h>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/zip_archive.h"
#include "support/amplifying_content.h"
#include "support/test_content.h"
#include "support/test_modules.h"

namespace Pack {
namespace {

using Testing::BytesAsset;

TEST(Packer, TheSameManifestGivesTheSameBytesInAnyTimeZone) {
  const Testing::TempDir folder;
  Base::ReplaceFile(folder / "art/a.txt", "from a file");
  // The asset names its file relative to the manifest's folder and gives no type, which makes it a
  // Bytes asset, as its entry name further down shows.
  Base::ReplaceFile(folder / "manifest.json", R"({"Bundles": [
      {"Name": "ui", "Requests": {"Timeout": 5}, "Assets": [{"Key": "门", "File": "art/a.txt"}]}]})");
  const Manifest manifest = Manifest::Read(folder / "manifest.json");

  const std::string hash = PackRelease(manifest, {.WebRoot = folder / "web"});
  ::setenv("TZ", "XYZ-9", 1);
  ::tzset();
  // The time zone is now nine hours ahead of UTC, since the sign in TZ counts westwards. An equal
  // hash means that neither the zone nor the output folder finds its way into the packed bytes.
  EXPECT_EQ(PackRelease(manifest, {.AppFolder = folder / "app"}), hash);

  const auto published = folder / "web/client-assets";
  const auto bundle =
      Vantory::CatalogData::Parse(Base::ReadFile(published / ("catalog_" + hash + ".json")))
          .Bundles.at(0);
  // Request options have to travel from the manifest into the catalog, where the application reads
  // them.
  EXPECT_EQ(bundle.Requests.Timeout, 5);
  const auto file = published / bundle.Hash / "ui.bundle";
  EXPECT_EQ(Base::ZipArchive(file).Read("Bytes/门"), "from a file");
  // The first entry's time and date are the earliest that the format has, not the clock's.
  EXPECT_EQ(Base::ReadFile(file).substr(10, 4), std::string("\0\0\x21\0", 4));
}

TEST(Packer, RefusesABadManifestAndPublishesNoCatalog) {
  // One flaw each: a name that leaves the folder, two bundles of one name, a cycle, two assets
  // with the same key and type, an asset without any content, and an unknown type.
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
  // Bundles may have been written before the flaw was found. Without a catalog that names them
  // they do not make a release.
  EXPECT_THAT(Testing::FilesIn(web.Path()), testing::Each(testing::EndsWith(".bundle")));
}

// What the thrown error says, or "packed".
std::string Outcome(const Manifest& manifest, const std::filesystem::path& web) {
  // Turns only format errors into text. An exception of another type passes through and fails the
  // test.
  try {
    PackRelease(manifest, {.WebRoot = web});
    return "packed";
  } catch (const Base::FormatError& error) {
    return error.what();
  }
}

TEST(Packer, RefusesJsonThatDoesNotParseAndSaysWhere) {
  const Testing::TempDir folder;
  // The stray brace is on the third line after two spaces, the quoted name of 10 characters, a
  // colon, a space and the opening bracket, which makes it column 16.
  Base::ReplaceFile(folder / "scene.json", "{\n  \"Name\": \"Boot\",\n  \"Children\": [}\n}");
  // Five characters long, so the error points at column 6, just past the end.
  Base::ReplaceFile(folder / "levels.json", "[1, 2");
  Base::ReplaceFile(folder / "notes.txt", "[1, 2");
  const std::string scene = '"' + (folder / "scene.json").string() + '"';
  const std::string levels = '"' + (folder / "levels.json").string() + '"';
  // The file ending or the type decides whether a text has to be JSON: the same broken text passes
  // as notes.txt, and so does an inline text of no stated type. Inline text has no path, so its
  // error names the asset's key instead.
  const struct {
    Pack::Asset Asset;
    std::string Outcome;
  } cases[] = {
      {{.Key = "Boot", .Type = "Scene", .File = "scene.json"},
       scene + ": JSON error: invalid syntax at line 3, column 16."},
      {{.Key = "Boat", .Type = "NodeTemplate", .Text = "[]"},
       R"(The asset "Boat": JSON error: expected an object at the top level.)"},
      {{.Key = "levels", .File = "levels.json"},
       levels + ": JSON error: unexpected end of text at line 1, column 6."},
      {{.Key = "notes", .File = "notes.txt"}, "packed"},
      {{.Key = "tides", .Text = "High water {"}, "packed"},
  };
  for (const auto& [asset, outcome] : cases) {
    Manifest manifest{.Bundles = {{"a", {asset}}}};
    // Relative files are looked up from here. Reading a manifest from disk is not part of this
    // test, so the folder is set by hand.
    manifest.Folder = folder.Path();
    EXPECT_EQ(Outcome(manifest, folder / "web"), outcome) << asset.Key;
  }
}

TEST(Packer, RefusesWhatTheApplicationWouldRefuseToLoadAndNamesTheFile) {
  const Testing::TempDir folder;
  Base::ReplaceFile(folder / "icon.png", "price list");
  // 25,000,000 pixels, against the 16,777,216 of 4096 by 4096.
  Base::ReplaceFile(folder / "huge.png", Testing::BlankPng(5000, 5000));
  Base::ReplaceFile(folder / "small.png", Testing::BlankPng(64, 64));
  // The first bytes of an ELF file. The literal is split because the E would otherwise be read as
  // another hex digit of the escape, and the 7 is the length of the part before "code".
  Base::ReplaceFile(folder / "shop.so", std::string("\x7f"
                                                    "ELF\2\1\1",
                                                    7) +
                                            "code");
  const auto quoted = [&](const char* file) { return '"' + (folder / file).string() + '"'; };
  // The small image passes both as a texture and as plain bytes, so the refusals above it are
  // about the content and not the ending .png.
  const struct {
    Pack::Asset Asset;
    std::string Outcome;
  } cases[] = {
      {{.Key = "icon", .Type = "Texture", .File = "icon.png"},
       quoted("icon.png") + " is not a PNG image."},
      {{.Key = "icon", .Type = "Texture", .Text = "price list"}, R"("icon" is not a PNG image.)"},
      {{.Key = "huge", .Type = "Texture", .File = "huge.png"},
       "The image " + quoted("huge.png") +
           " is over the budget of a texture: more than 4096 × 4096 pixels."},
      {{.Key = "Assembly-Lumen.dll", .File = "shop.so"},
       quoted("shop.so") + R"( is a module. Give it as "Module", which signs it, not as "File".)"},
      {{.Key = "small", .Type = "Texture", .File = "small.png"}, "packed"},
      {{.Key = "small as bytes", .File = "small.png"}, "packed"},
  };
  for (const auto& [asset, outcome] : cases) {
    Manifest manifest{.Bundles = {{"a", {asset}}}};
    manifest.Folder = folder.Path();
    EXPECT_EQ(Outcome(manifest, folder / "web"), outcome) << asset.Key;
  }
}

TEST(Packer, RefusesAModuleThatTheBuildNoLongerMakesOrThatIsOlderThanItsSource) {
  const Testing::TempDir folder;
  Base::ReplaceFile(folder / "Made.so", "module");
  Base::ReplaceFile(folder / "Left.so", "module");
  Base::ReplaceFile(folder / "made.cpp", "source");
  // Plays the list that a build leaves beside its modules. Made.so is on it with its name and
  // source, Left.so is not.
  Base::ReplaceFile(folder / "modules.json", R"({"Modules": [
      {"File": "Made.so", "Name": "Game", "Sources": [")" +
                                                 (folder / "made.cpp").string() + R"("]}]})");
  const auto packing = [&](std::string key, std::string file) {
    Manifest manifest{.Bundles = {{"game", {{.Key = key, .Module = file}}}},
                      .SigningKey = Testing::TestPrivateKeyFile()};
    manifest.Folder = folder.Path();
    return Outcome(manifest, folder / "web");
  };
  const std::string made = '"' + (folder / "Made.so").string() + '"';

  // The source was written after the module and would count as newer, so its time is set back to
  // five seconds before the module's.
  std::filesystem::last_write_time(
      folder / "made.cpp",
      std::filesystem::last_write_time(folder / "Made.so") - std::chrono::seconds(5));
  EXPECT_EQ(packing("Game.dll", "Made.so"), "packed");
  // The key has to be the listed name followed by ".dll".
  EXPECT_EQ(
      packing("Other.dll", "Made.so"),
      "The module " + made +
          R"( is built as the assembly "Game", so its key must be "Game.dll", not "Other.dll". )"
          "Give tidewell_add_module the NAME that the key names.");
  EXPECT_EQ(packing("Left.dll", "Left.so"),
            "The build does not make the module \"" + (folder / "Left.so").string() +
                "\", and the file is left from an earlier one. Add the folder of its "
                "tidewell_add_module to the build, with add_subdirectory.");

  Base::ReplaceFile(folder / "made.cpp", "changed");
  // Set after the file is replaced, because writing it changes its time. Five seconds leave no
  // doubt about the order, whatever the file system's resolution.
  std::filesystem::last_write_time(
      folder / "made.cpp",
      std::filesystem::last_write_time(folder / "Made.so") + std::chrono::seconds(5));
  EXPECT_EQ(packing("Game.dll", "Made.so"), "The module " + made + " is older than its source \"" +
                                                (folder / "made.cpp").string() +
                                                "\". Build it again.");
}

TEST(Packer, KnowsTheModulesOfItsOwnBuildByTheirNames) {
  const auto packing = [](std::string key) {
    // Uses a module that was really built along with the tests, so the list consulted is the one
    // that the build itself wrote.
    Manifest manifest{
        .Bundles = {{"game", {{.Key = key, .Module = Testing::ModulePath("TestFirst")}}}},
        .SigningKey = Testing::TestPrivateKeyFile()};
    const Testing::TempDir web;
    return Outcome(manifest, web.Path());
  };
  EXPECT_EQ(packing("TestFirst.dll"), "packed");
  // A wrong key is answered with the right one, taken from the build's list.
  EXPECT_THAT(packing("TestSecond.dll"), testing::HasSubstr(R"(must be "TestFirst.dll")"));
}

}  // namespace
}  // namespace Pack
