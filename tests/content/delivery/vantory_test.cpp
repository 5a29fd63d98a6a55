/*
 * Loads, updates, instantiates and releases content from small releases that are built in memory
 * and given to a TestContent. The Poster component turns template settings into a texture, a node
 * and a string, so that a test can see whether settings and dependencies arrived. A test builds
 * its content, initializes it and steps frames, because nodes appear and die as frames pass. The
 * requests for bundles then show what came from the server, and the validity of handles and nodes
 * shows who still holds a reference.
 */
#include "content/delivery/vantory.h"

#include <gmock/gmock.h>

#include "content/delivery/asset_reference.h"
#include "platform/engine/node_template.h"
#include "platform/reflection/describe.h"
#include "support/console_capture.h"
#include "support/test_content.h"

namespace Vantory {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Poster : Engine::Component {
  void ReadSettings(const Engine::ComponentSettings& settings) override {
    Picture = settings.Asset<Engine::Texture>("Picture");
    Spawns = settings.Asset<Engine::SceneNode>("Spawns");
    settings.Read("Caption", Caption);
  }
  // Takes over the picture alone: the caption reaches a copy as a setting.
  void CopyFrom(const Component& other) override {
    Picture = static_cast<const Poster&>(other).Picture;
  }

  std::shared_ptr<Engine::Texture> Picture;
  std::shared_ptr<Engine::SceneNode> Spawns;
  std::string Caption;
};
TIDEWELL_DESCRIBE(Poster).Extends<Engine::Component>();

constexpr auto PosterJson =
    R"({"Components": [{"Type": "Vantory.Poster", "Picture": "logo", "Caption": "Tides"}]})";

// The parameters are the texts of "logic" and "credits", so two releases differ just where their
// arguments do. "Game" labels "logic" and "scenes"; "art" has no label and is reached as a
// dependency of "scenes". "font" and "credits" are packaged and lie outside the label.
Pack::Manifest Release(std::string logic, std::string credits = "us") {
  // PosterJson + 1 skips the opening brace, so the template's members continue the object begun
  // here: {"Name": "Wall", "Components": [...]}. The template's own last brace closes that child,
  // which leaves "]}" for the list and the scene.
  const std::string scene =
      R"({"Children": [{"Name": "Wall", )" + std::string(PosterJson + 1) + "]}";
  return {.Bundles = {
              {.Name = "logic", .Assets = {BytesAsset("logic", logic)}, .Labels = {"Game"}},
              {.Name = "art", .Assets = {TextureAsset("logo", 3, 2)}},
              {.Name = "scenes",
               .Assets = {SceneAsset("Boot", scene), TemplateAsset("Poster", PosterJson)},
               .Labels = {"Game"},
               .Dependencies = {"art"}},
              {.Name = "font", .Assets = {BytesAsset("font", "abc")}, .Packaged = true},
              {.Name = "credits", .Assets = {BytesAsset("credits", credits)}, .Packaged = true},
          }};
}

// Expects an update to be waiting. A failed ASSERT returns from this helper alone, and the calling
// test goes on.
void UpdateCatalog(TestContent& content) {
  const auto check = content.Await(CheckForCatalogUpdates());
  ASSERT_THAT(check->Result(), ElementsAre("VantoryMainContentCatalog"));
  ASSERT_EQ(content.Await(UpdateCatalogs(check->Result()))->ErrorMessage(), "");
}

TEST(Vantory, DownloadsALabelWithItsDependenciesOnce) {
  TestContent content(Release("one"));
  content.Initialize();

  const std::int64_t size = content.Await(GetDownloadSizeAsync("Game"))->Result();
  {
    const auto download = content.Await(DownloadDependenciesAsync("Game"));
    EXPECT_EQ(download->Result().size(), 3u);
    EXPECT_GT(size, 0);
    EXPECT_EQ(download->GetDownloadStatus().TotalBytes, size);
    EXPECT_EQ(download->GetDownloadStatus().DownloadedBytes, size);
  }
  EXPECT_EQ(content.Await(GetDownloadSizeAsync("Game"))->Result(), 0);
  EXPECT_EQ(content.LoadText("logic"), "one");
  EXPECT_EQ(content.LoadText("font"), "abc");
  EXPECT_THAT(content.BundleRequests(), ElementsAre("art.bundle", "logic.bundle", "scenes.bundle"));
}

TEST(Vantory, ANewReleaseFetchesOnlyWhatChangedAndLastsWithoutTheServer) {
  TestContent content(Release("one"));
  content.Initialize();
  UpdateCatalog(content);
  ASSERT_TRUE(content.Await(DownloadDependenciesAsync("Game"))->Succeeded());
  const auto stillLoaded = content.Await(LoadAssetAsync<Engine::TextAsset>("logic"));
  EXPECT_THAT(content.Await(CheckForCatalogUpdates())->Result(), IsEmpty());

  content.Server().ClearRequests();
  // "credits" is packaged but changes here, so its new text has to come from the server, while
  // "font" still matches the package.
  content.Publish(Release("two", "us and them"));
  UpdateCatalog(content);
  ASSERT_TRUE(content.Await(DownloadDependenciesAsync("Game"))->Succeeded());
  EXPECT_EQ(content.LoadText("logic"), "two");
  EXPECT_EQ(content.LoadText("credits"), "us and them");
  EXPECT_EQ(content.LoadText("font"), "abc");
  EXPECT_EQ(stillLoaded->Result()->Bytes(), "one");
  EXPECT_THAT(content.BundleRequests(), ElementsAre("credits.bundle", "logic.bundle"));

  // From here the server cannot be reached, so "two" shows that the updated catalog and bundle
  // were stored locally.
  Reset();
  EXPECT_FALSE(HasStartedInitialization());
  EXPECT_THAT(Locate("logic"), IsEmpty());
  content.UseServer(TestServer::DeadUrl());
  content.Initialize();
  EXPECT_EQ(content.LoadText("logic"), "two");
}

TEST(Vantory, ASceneAndItsAssetsOutliveItsHandle) {
  TestContent content(Release("one"));
  content.Initialize();
  const auto earlier = Engine::SceneNode::Create("Loading screen");

  ASSERT_EQ(content.Await(LoadSceneAsync("Boot"))->ErrorMessage(), "");
  content.Step();

  EXPECT_FALSE(earlier->IsAlive());
  EXPECT_EQ(Engine::Scene::Active()->Name(), "Boot");
  EXPECT_EQ(Engine::Scene::FindNode("Wall")->GetComponent<Poster>()->Picture->Width(), 3);
}

TEST(Vantory, TheSettingsOfATemplateReachTheSceneAndEveryCopyOfAnInstance) {
  TestContent content(Release("one"));
  content.Initialize();
  ASSERT_EQ(content.Await(LoadSceneAsync("Boot"))->ErrorMessage(), "");
  content.Step();
  const auto handle = content.Await(InstantiateAsync(Locate("Poster").at(0)));
  const auto clone = handle->Result()->Instantiate();

  // One node comes from the scene, one from InstantiateAsync and one is cloned from that instance.
  // CopyFrom leaves out the caption, so a clone with "Tides" got it through its settings.
  for (const auto& node : {Engine::Scene::FindNode("Wall"), handle->Result(), clone}) {
    const auto poster = node->GetComponent<Poster>();
    EXPECT_EQ(poster->Caption, "Tides") << node->Name();
    EXPECT_EQ(poster->Picture->Width(), 3) << node->Name();
  }
  clone->Destroy();
}

TEST(Vantory, AnInstanceLivesUntilItsLastReferenceIsReleased) {
  TestContent content(Release("one"));
  content.Initialize();

  const auto handle = content.Await(InstantiateAsync(Locate("Poster").at(0)));
  const auto instance = handle->Result();
  ASSERT_TRUE(instance && handle->IsInstantiation());
  const OperationHandle second = handle->Acquire();

  // Gives up the reference behind handle, so the second call has nothing left to release, although
  // second still keeps the instance alive.
  EXPECT_TRUE(ReleaseInstance(*instance));
  EXPECT_FALSE(ReleaseInstance(*instance));
  EXPECT_FALSE(handle->IsValid());
  content.Step();
  EXPECT_TRUE(instance->IsAlive());

  second.Release();
  content.Step();
  EXPECT_FALSE(instance->IsAlive());
}

TEST(Vantory, ASceneCanWaitForItsActivation) {
  TestContent content(Release("one"));
  content.Initialize();
  const auto earlier = Engine::SceneNode::Create("Menu");

  // The last argument holds the scene back: the load completes, yet its nodes cannot be found
  // until Activate and a frame. Additive mode keeps the earlier node alive.
  const auto scene =
      content.Await(LoadSceneAsync("Boot", Engine::LoadSceneMode::Additive, false))->Result();
  EXPECT_FALSE(Engine::Scene::FindNode("Wall"));
  scene->Activate();
  content.Step();
  EXPECT_TRUE(Engine::Scene::FindNode("Wall") && earlier->IsAlive());
}

// Counts the instances that are out and keeps a copy of the template's handle. The copy shares the
// reference it was made from, so it turns invalid when that one is released.
struct CountingProvider : IInstanceProvider {
  std::shared_ptr<Engine::SceneNode> ProvideInstance(
      const NodeHandle& original, const Engine::InstantiationParameters& parameters) override {
    ++Live;
    Template = original;
    return original.Result()->Instantiate(parameters);
  }
  void ReleaseInstance(const std::shared_ptr<Engine::SceneNode>&) override { --Live; }

  int Live = 0;
  NodeHandle Template;
};

TEST(Vantory, AnInstanceGoesBackToTheProviderThatMadeIt) {
  TestContent content(Release("one"));
  content.Initialize();
  const auto provider = std::make_shared<CountingProvider>();
  SetInstanceProvider(provider);
  const auto parent = Engine::SceneNode::Create("Parent");

  // Released in the same statement, this request must leave neither a child under parent nor a
  // count in Live.
  InstantiateAsync(Locate("Poster").at(0), {parent}).Release();
  auto kept = content.Await(InstantiateAsync(Locate("Poster").at(0), {parent}));
  EXPECT_THAT(parent->Children(), ElementsAre(kept->Result()));

  // The provider is replaced while an instance is out. Live returns to 0 if that instance still
  // goes back to its maker.
  SetInstanceProvider(nullptr);
  kept.Dispose();
  EXPECT_EQ(provider->Live, 0);
  EXPECT_FALSE(provider->Template.IsValid());
}

std::string Spawning(const std::string& key) {
  return R"({"Components": [{"Type": "Vantory.Poster", "Spawns": ")" + key + "\"}]}";
}

TEST(Vantory, ATemplateSharesTheAssetsThatItNames) {
  Pack::Manifest manifest = Release("one");
  manifest.Bundles.push_back({"more", {TemplateAsset("Shop", Spawning("Poster"))}, {}, {"scenes"}});
  TestContent content(manifest);
  content.Initialize();

  ComponentReference<Poster> shop("Shop");
  const NodeHandle load = shop.LoadAssetAsync();
  EXPECT_FALSE(shop.Component());
  // Asks for the logo while the shop is still loading. The comparison below is of pointers, so
  // both loads must yield one texture object.
  const auto logo = content.Await(LoadAssetAsync<Engine::Texture>("logo"));
  content.StepUntil([&] { return load.IsDone(); });

  EXPECT_EQ(shop.Component()->Spawns->GetComponent<Poster>()->Picture, logo->Result());
  EXPECT_TRUE(shop.ValidateAsset(*shop.SceneNode()));
  EXPECT_FALSE(shop.ValidateAsset(*logo->Result()));
  shop.ReleaseAsset();
  EXPECT_FALSE(load.IsValid());
}

TEST(Vantory, BadAssetsAndKeysFailTheirLoads) {
  // Declared before content, so it is destroyed after it and outlasts the teardown.
  const ConsoleCapture console;
  TestContent content(
      {.Bundles = {{"bad",
                    {{"picture", "Texture", "not a picture"},
                     TemplateAsset("shape", R"({"Children": 3, "Components": [1]})"),
                     TemplateAsset("dangling", Spawning("nothing")),
                     TemplateAsset("circle", Spawning("circle"))}}}});
  content.Initialize();

  const std::pair<std::string, std::string> cases[] = {{"picture", "PNG"},
                                                       {"shape", "JSON"},
                                                       {"dangling", "nothing"},
                                                       {"circle", "itself"},
                                                       {"unknown", "under the key"}};
  for (const auto& [key, error] : cases) {
    EXPECT_THAT(content.Await(LoadAssetAsync(key))->ErrorMessage(), HasSubstr(error));
  }
  // The location is found although its picture cannot be decoded. This load fails for the type
  // asked for, not for the bytes.
  const LocationPtr picture = Locate("picture").at(0);
  EXPECT_THAT(content.Await(LoadAssetAsync<Engine::TextAsset>(picture))->ErrorMessage(),
              HasSubstr("no TextAsset"));
  EXPECT_THAT(content.Await(LoadSceneAsync("picture"))->ErrorMessage(), HasSubstr("no Scene"));
}

}  // namespace
}  // namespace Vantory
