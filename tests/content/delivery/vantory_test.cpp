#include "content/delivery/vantory.h"

#include <gmock/gmock.h>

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
  }
  void CopyFrom(const Component& other) override {
    Picture = static_cast<const Poster&>(other).Picture;
  }

  std::shared_ptr<Engine::Texture> Picture;
  std::shared_ptr<Engine::SceneNode> Spawns;
};
TIDEWELL_DESCRIBE(Poster).Extends<Engine::Component>();

constexpr auto PosterJson = R"({"Components": [{"Type": "Vantory.Poster", "Picture": "logo"}]})";

Pack::Manifest Release(std::string logic, std::string credits = "us") {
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
  content.Publish(Release("two", "us and them"));
  UpdateCatalog(content);
  ASSERT_TRUE(content.Await(DownloadDependenciesAsync("Game"))->Succeeded());
  EXPECT_EQ(content.LoadText("logic"), "two");
  EXPECT_EQ(content.LoadText("credits"), "us and them");
  EXPECT_EQ(content.LoadText("font"), "abc");
  EXPECT_EQ(stillLoaded->Result()->Bytes(), "one");
  EXPECT_THAT(content.BundleRequests(), ElementsAre("credits.bundle", "logic.bundle"));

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

TEST(Vantory, AnInstanceLivesUntilItsLastReferenceIsReleased) {
  TestContent content(Release("one"));
  content.Initialize();

  const auto handle = content.Await(InstantiateAsync(Locate("Poster").at(0)));
  const auto instance = handle->Result();
  ASSERT_TRUE(instance && handle->IsInstantiation());
  const OperationHandle second = handle->Acquire();

  EXPECT_TRUE(ReleaseInstance(*instance));
  EXPECT_FALSE(ReleaseInstance(*instance));
  EXPECT_FALSE(handle->IsValid());
  content.Step();
  EXPECT_TRUE(instance->IsAlive());

  second.Release();
  content.Step();
  EXPECT_FALSE(instance->IsAlive());
}

}  // namespace
}  // namespace Vantory
