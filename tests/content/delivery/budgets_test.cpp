/*
 * Checks the limits on what content may take once it is read: templates by nesting and parsed
 * size, assets by decoded size for one bundle and for all loaded ones, and a load that runs out of
 * memory. The bundles are small files that grow greatly when decoded. In the tests of decoded
 * size, handles in `held` keep assets loaded, and dropping one must return its share. Each refusal
 * has to name the asset and its bundle, and must not spoil later loads.
 */
#include "content/delivery/budgets.h"

#include <gmock/gmock.h>

#include "platform/base/format.h"
#include "support/amplifying_content.h"
#include "support/console_capture.h"
#include "support/new_process.h"
#include "support/test_content.h"

namespace Vantory {
namespace {

using namespace Testing;
using testing::AllOf;
using testing::HasSubstr;

Pack::Asset Picture(std::string key, std::uint32_t side) {
  return {std::move(key), "Texture", BlankPng(side, side)};
}

TEST(Budgets, ATemplateOrSceneOverItsBudgetFailsBeforeItIsParsedAndIsNamed) {
  const std::string deep =
      "{\"Padding\": " + std::string(128, '[') + std::string(128, ']') + "}";  // 129 deep.
  // The text is only about 300 kB, but its 150,001 values at 256 bytes each come to some 36 MiB,
  // over the limit of 32.
  std::string values = "{\"Padding\": [";
  for (int i = 0; i < 150'000; ++i) values += "0,";  // Which take 256 bytes each.
  values += "0]}";
  const std::pair<std::string, std::string> cases[] = {
      {deep, "nested more than 128 deep"},
      {values, "more than 32 MiB once parsed"},
      {std::string(33 << 20, ' ') + "{}", "template: more than 32 MiB."},
  };
  Pack::Manifest manifest;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string key = "door" + std::to_string(i);
    // The scene refers to the template only by its key, and its bundle lists the other as a
    // dependency. Loading it thus meets the same faulty template by a second route.
    const std::string boot =
        R"({"Components": [{"Type": "Engine.Image", "Picture": ")" + key + "\"}]}";
    manifest.Bundles.push_back({"house" + std::to_string(i), {TemplateAsset(key, cases[i].first)}});
    // The new entry is built before push_back() adds it, so back() is still the house bundle from
    // the line above.
    manifest.Bundles.push_back({"scene" + std::to_string(i),
                                {SceneAsset("Boot" + std::to_string(i), boot)},
                                {},
                                {manifest.Bundles.back().Name}});
  }
  TestContent content(manifest);
  const ConsoleCapture console;
  content.Initialize();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string& error = cases[i].second;
    const std::string door = Base::Format("\"NodeTemplate/door{0}\" of the bundle \"house{0}\"", i);
    EXPECT_THAT(content.Await(LoadAssetAsync("door" + std::to_string(i)))->ErrorMessage(),
                AllOf(HasSubstr(door), HasSubstr(error)));
    // The error names the template and its own bundle, not the scene through which it was reached.
    EXPECT_THAT(content.Await(LoadSceneAsync("Boot" + std::to_string(i)))->ErrorMessage(),
                AllOf(HasSubstr(door), HasSubstr(error)));
  }
}

using HeldAssets = std::vector<std::optional<ScopedHandle<AssetHandle<Engine::Object>>>>;

// A picture of 4000 × 4000 pixels counts 122 MiB: its pixels, and the renderer's copy of them.
constexpr std::uint32_t LargeSide = 4000;

TEST(Budgets, TheAssetsOfALoadedBundleDecodeToNoMoreThanItsBudgetEachCountedOnce) {
  // Three such pictures and their files come to more than the budget.
  TestContent content({.Bundles = {{"art",
                                    {Picture("a", LargeSide), Picture("b", LargeSide),
                                     Picture("c", LargeSide), BytesAsset("e", "")}}}});
  const ConsoleCapture console;
  content.Initialize();
  HeldAssets held;
  for (const char* key : {"a", "b"}) {
    // The scoped handle keeps the picture decoded, and so counted, until its element is reset or
    // removed.
    held.emplace_back(content.Await(LoadAssetAsync(key)));
    ASSERT_TRUE(held.back().value()->Succeeded()) << held.back().value()->ErrorMessage();
  }
  // "a" and "b" take 244 MiB; "c" would bring that to 366.
  EXPECT_THAT(
      content.Await(LoadAssetAsync("c"))->ErrorMessage(),
      HasSubstr("\"Texture/c\" of the bundle \"art\" would take the bundle over its budget"));
  // The refusal concerns "c" alone: another asset of the same bundle still loads.
  EXPECT_EQ(content.LoadText("e"), "");

  held.front().reset();
  // Fits only if the release gave back the share of "a" and it is not counted a second time.
  EXPECT_TRUE(content.Await(LoadAssetAsync("a"))->Succeeded());
  held.clear();
  EXPECT_TRUE(content.Await(LoadAssetAsync("c"))->Succeeded());
}

TEST(Budgets, TheAssetsOfAllLoadedBundlesDecodeToNoMoreThanTheirBudget) {
  TestContent content({.Bundles = {{"art0", {Picture("a", LargeSide)}},
                                   {"art1", {Picture("b", LargeSide)}},
                                   {"art2", {Picture("c", LargeSide)}}}});
  const ConsoleCapture console;
  content.Initialize();
  HeldAssets held;
  for (const char* key : {"a", "b"}) {
    held.emplace_back(content.Await(LoadAssetAsync(key)));
    ASSERT_TRUE(held.back().value()->Succeeded()) << held.back().value()->ErrorMessage();
  }
  // No bundle is over its own budget here with a single picture of 122 MiB. It is the sum of 366
  // MiB that passes the common one of 256.
  EXPECT_THAT(content.Await(LoadAssetAsync("c"))->ErrorMessage(),
              HasSubstr("\"Texture/c\" of the bundle \"art2\" would take the loaded bundles over "
                        "their budget of 256 MiB"));

  // An unloaded bundle gives its share back.
  held.front().reset();
  EXPECT_TRUE(content.Await(LoadAssetAsync("c"))->Succeeded());
}

// A released asset gives its share back at once, though its bundle stays loaded for another.
TEST(Budgets, AReleasedAssetGivesBackWhatItTookWhileItsBundleStaysLoaded) {
  TestContent content({.Bundles = {{"art0", {Picture("a", LargeSide), BytesAsset("kept", "")}},
                                   {"art1", {Picture("b", LargeSide), Picture("c", LargeSide)}}}});
  const ConsoleCapture console;
  content.Initialize();
  HeldAssets held;
  // Stays at the front of `held` throughout, so that "art0" is never unloaded and the share of "a"
  // cannot come back that way.
  held.emplace_back(content.Await(LoadAssetAsync("kept")));
  // The second round would fail if the first left any share behind, be it of a released picture or
  // of the refused load.
  for (int round = 0; round < 2; ++round) {
    {
      // Released at the end of this block, before "b" and "c" need 244 of the 256 MiB.
      const auto a = content.Await(LoadAssetAsync("a"));
      ASSERT_TRUE(a->Succeeded()) << a->ErrorMessage();
    }
    for (const char* key : {"b", "c"}) {
      held.emplace_back(content.Await(LoadAssetAsync(key)));
      ASSERT_TRUE(held.back().value()->Succeeded()) << held.back().value()->ErrorMessage();
    }
    // And the pictures of the other bundle leave no room for it while they are held.
    EXPECT_THAT(content.Await(LoadAssetAsync("a"))->ErrorMessage(),
                HasSubstr("would take the loaded bundles over their budget"));
    // Drops "b" and "c" but keeps the first element, "kept".
    held.resize(1);
  }
}

TEST(Budgets, ALoadThatRunsOutOfMemoryFailsNamingTheAssetAndTheNextOneSucceeds) {
#ifdef TIDEWELL_SANITIZED
  GTEST_SKIP() << "The address space cannot be capped under a sanitizer.";
#endif
  // 4096 × 4096 pixels of 4 bytes are 64 MiB, twice the 32 MiB that the cap below leaves free.
  TestContent content({.Bundles = {{"art", {Picture("big", 4096)}}}});
  const ConsoleCapture console;
  content.Initialize();
  // Once, so that the bundle is cached and the transfers' threads exist before the cap.
  EXPECT_TRUE(content.Await(LoadAssetAsync("big"))->Succeeded());
  {
    // Too little for the pixels.
    const ProcessLimit memory(RLIMIT_AS, AddressSpace() + (32 << 20));
    // An emulator keeps the address space of its own.
    if (std::unique_ptr<char[]>(new (std::nothrow) char[64 << 20])) {
      // The probe asks for 64 MiB, which the cap should refuse. If it is granted, the cap has no
      // effect and the test would prove nothing.
      GTEST_SKIP() << "The address space cannot be capped here.";
    }
    EXPECT_THAT(content.Await(LoadAssetAsync("big"))->ErrorMessage(),
                HasSubstr("There is not enough memory for \"Texture/big\" of the bundle \"art\"."));
  }
  // The cap ended with the block above. The same load must work again, so the failure may not be
  // remembered.
  EXPECT_TRUE(content.Await(LoadAssetAsync("big"))->Succeeded());
}

}  // namespace
}  // namespace Vantory
