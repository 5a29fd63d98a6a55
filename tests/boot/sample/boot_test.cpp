// Boots the sample in this process, and presses the dialog's button as a player would.

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <map>

#include "boot/aot_generic_references.h"
#include "boot/tidwell_entry_point.h"
#include "content/delivery/catalog_data.h"
#include "content/resources/diagnostics.h"
#include "debugmenu/model/debug_menu.h"
#include "deployed_sample.h"
#include "pack/packer.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/engine/application.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/scene.h"
#include "platform/gui/widgets.h"
#include "platform/modules/signed_file.h"
#include "platform/reflection/assembly.h"
#include "support/console_capture.h"
#include "support/test_app.h"
#include "support/test_modules.h"

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using Testing::Fault;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::TestServer;

// Makes larger writes fail in this process, as on a full disk. The signal is ignored because by
// default it would end the process instead of letting the write return an error. Only the soft
// limit is lowered; the hard one stays unlimited, so that a later call can raise it again.
void LimitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit = {bytes, RLIM_INFINITY};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

class BootTest : public testing::Test {
 protected:
  // Apart from the constructor, so that a test can first set faults or publish another release.
  void Boot() { entryPoint = root->AddComponent<TidwellEntryPoint>(screen); }

  // Runs until the dialog shows or the game is ready, and gives the dialog's text or "ready".
  std::string Outcome() {
    app.StepUntil([&] {
      return screen.DialogRoot->ActiveInHierarchy() || Engine::Application::IsQuitting();
    });
    // A finished boot is recognised by the application quitting. Giving up is asked about first,
    // so that it is not taken for "ready".
    if (Engine::Application::HasGivenUp()) return "gave up";
    return Engine::Application::IsQuitting() ? "ready" : screen.DialogMessage->Text();
  }

  void Press() {
    // Clicks the centre of the button's image on the screen instead of calling a handler.
    app.Click(screen.DialogConfirm->Node().GetComponent<Engine::Image>()->ScreenBounds().Center());
  }

  Testing::ConsoleCapture console;
  DeployedSample sample;
  // Declared after the sample, whose folders it uses, and before the nodes, so that it is built
  // and destroyed between them.
  Testing::TestApp app{sample.App, sample.Data};
  std::shared_ptr<Engine::SceneNode> root = Engine::SceneNode::Create("LoadingScreen");
  LoadingScreen screen = LoadingScreen::Build(*root);
  std::shared_ptr<TidwellEntryPoint> entryPoint;
};

TEST_F(BootTest, FillsTheBarReachesTheFirstSceneAndReleasesWhatItStarted) {
  // Operations that have started and are not yet destroyed, by their id. It has to be empty at the
  // end.
  std::map<std::uint64_t, std::string> live;
  bool isInitialized = false;
  const Base::ScopedSubscription watch =
      Vantory::Diagnostics::Events().Subscribe([&](const auto& event) {
        using enum Vantory::DiagnosticEventType;
        // Counts only what starts after "Initialize" has succeeded and while the loading screen is
        // active; operations of the scene that follows are left out.
        if (event.Type == Started && isInitialized && root->ActiveInHierarchy()) {
          live[event.OperationId] = event.DebugName;
        }
        if (event.Type == Destroyed) live.erase(event.OperationId);
        isInitialized |= event.Type == Succeeded && event.DebugName == "Initialize";
      });
  // Holds the boot at the scene's download, so that the bar stands still at a value that can be
  // checked.
  sample.Server.SetFault("scene.bundle", Fault::Stalls);
  Boot();

  app.StepUntil([&] { return screen.TxtDownloadingAssets->Text() == "正在加载场景资源..."; });
  app.Step(1, 0);
  // 86 × 66 is 5676, and 5676 / 71 is 79.943, shown with two decimals. The bar must fill the same
  // share of its container, 0.7994.
  EXPECT_EQ(screen.FillText->Text(), "79.94%") << "86 × 66 / 71";
  EXPECT_NEAR(screen.FillImage->Bounds().Width / screen.ContainerRectTransform->Bounds().Width,
              0.7994, 1e-4);

  sample.Server.ClearFaults();
  // Outcome would give the dialog's text if one appeared, so "ready" also says that the stalled
  // boot went on without a press.
  EXPECT_EQ(Outcome(), "ready");
  EXPECT_EQ(Engine::Scene::Active()->Name(), "Boot");
  EXPECT_EQ(Engine::Scene::FindNode("Title")->GetComponent<Engine::Label>()->Text(),
            "Tide Harbour");
  // The fixture still owns the object, so the pointer is not null; the engine is asked whether the
  // component has been destroyed.
  EXPECT_FALSE(Engine::IsAlive(entryPoint));
  EXPECT_THAT(live, IsEmpty());
  EXPECT_THAT(console.Messages(Engine::LogType::Exception), IsEmpty());
}

// Throws in every frame, and says how far the test is.
class Breaker final : public Engine::Component {
 public:
  std::string Stage = "during the boot";

 private:
  void OnUpdate() override { throw std::runtime_error(Stage); }
};

TEST_F(BootTest, AnErrorInEveryFrameLetsTheGameQuitAndReachesTheLogFileOnceASecond) {
  const auto breaker = Engine::SceneNode::Create("Breaker");
  // The change to the first scene would otherwise destroy the breaker, and its errors would stop
  // before the second half of the test.
  breaker->KeepAcrossScenes();
  const auto component = breaker->AddComponent<Breaker>();
  Boot();
  EXPECT_EQ(Outcome(), "ready");

  // A new text, so that it is written in full again.
  component->Stage = "after the boot";
  const std::string error =
      R"(Breaker on the node "Breaker", in OnUpdate: runtime_error: after the boot)";
  const fs::path log = sample.Data / "log/sample.txt";
  // Repeats are gathered into one line that gives their number, so its arrival means that the
  // error was thrown in several frames since the full line.
  app.StepUntil(
      [&] { return Base::ReadFile(log).find(" more times: " + error) != std::string::npos; });
  // Kept in a variable because the lines below are views into it.
  const std::string text = Base::ReadFile(log);
  const std::vector<std::string_view> lines = Base::Split(text, '\n');
  EXPECT_EQ(std::ranges::count_if(
                lines, [&](auto line) { return line.ends_with("] Exception: " + error); }),
            1);
  EXPECT_EQ(std::ranges::count_if(
                lines, [&](auto line) { return line.ends_with(" more times: " + error); }),
            1);
}

TEST_F(BootTest, AFailedInitialisationCreepsOnBehindItsDialog) {
  fs::rename(sample.App / "vantory", sample.App / "away");
  Boot();
  while (!screen.DialogRoot->ActiveInHierarchy()) app.Step(1, 0);
  // The frames before this took no time, so nothing has crept on yet when the dialog shows.
  EXPECT_EQ(Outcome(), "Vantory.InitializeAsync Failed! Status = Failed");
  // Two frames of half a second still show the first text; the third brings the next one, at 1.6
  // of 16.0, a tenth.
  app.Step(2, 0.5f);
  EXPECT_EQ(screen.TxtDownloadingAssets->Text(), "正在初始化……");
  app.Step(1, 0.5f);
  EXPECT_EQ(screen.TxtDownloadingAssets->Text(), "正在下载签名文件...总大小1.6/16.0MB");

  // The folder has to be back before the press, which starts the retry.
  fs::rename(sample.App / "away", sample.App / "vantory");
  Press();
  EXPECT_EQ(Outcome(), "ready");
}

TEST_F(BootTest, ASceneThatArrivesAfterTheBootWasLeftIsNotEntered) {
  bool hasArrived = false;
  const Base::ScopedSubscription watch =
      Vantory::Diagnostics::Events().Subscribe([&](const auto& event) {
        // The operation's end is the sign that the load is over, whether or not its scene was
        // entered.
        hasArrived |= event.Type == Vantory::DiagnosticEventType::Destroyed &&
                      event.DebugName == "LoadScene(Boot)";
      });
  Boot();
  app.StepUntil([&] { return screen.TxtDownloadingAssets->Text() == "正在加载场景资源..."; });
  // Switched off while the scene is still loading. The loading screen must then stay, even after
  // the load has ended.
  entryPoint->SetEnabled(false);
  app.StepUntil([&] { return hasArrived; });
  EXPECT_TRUE(root->ActiveInHierarchy());

  // Enabling the component again starts the boot anew, and no press is needed.
  entryPoint->SetEnabled(true);
  EXPECT_EQ(Outcome(), "ready");
}

TEST_F(BootTest, ChecksMetadataForEveryBuiltInAssemblyInOrdinalOrder) {
  std::vector<std::string> builtIn;
  for (const Reflection::Assembly* assembly : Reflection::Assembly::All()) {
    if (assembly->IsBuiltIn()) builtIn.push_back(assembly->Name() + ".dll");
  }
  // Sorted by bytes with ".dll" already added, which matters: "A" comes before "A-B", but
  // "A-B.dll" comes before "A.dll", because '-' is smaller than '.'.
  std::ranges::sort(builtIn);
  EXPECT_THAT(AOTGenericReferences::PatchedAOTAssemblyList, testing::ElementsAreArray(builtIn));
}

// The guide's module, published in place of the main one, for the application of release 1.
TEST_F(BootTest, TheGuidesLanternBootsInTheSampleApplication) {
  using namespace Vell::Debugging::Menu;
  // Published before Boot, so that the boot already finds this release on the server.
  Pack::PackRelease(Pack::Manifest::Read(DeployedSample::Built("lantern/manifest.json")),
                    {.WebRoot = sample.Web});
  Boot();
  EXPECT_EQ(Outcome(), "ready");
  EXPECT_THAT(console.Messages(), Contains(HasSubstr("Assembly-Lumen: The lantern is lit after")));
  EXPECT_THAT(console.Messages(), Contains(HasSubstr("flickering 3 times a second")))
      << "the setting in its scene";

  const auto flame = Engine::Scene::FindNode("Flame")->GetComponent<Engine::Image>();
  EXPECT_NE(flame->Picture(), nullptr);
  // It flickers: the light changes from frame to frame once the colour has come.
  const float glow = flame->Tint().R;
  app.StepUntil([&] { return flame->Tint().R != glow; });
  // The flicker scales the colour's channels alike, so the ratio of blue to red holds at whatever
  // brightness this frame has.
  EXPECT_FLOAT_EQ(flame->Tint().B / flame->Tint().R, 0.4f) << "the colour in its JSON asset";

  const auto snuff = DebugMenu::Instance().GetDebugMenuCommand("Lantern/Snuff");
  ASSERT_NE(snuff, nullptr);
  EXPECT_NE(DebugMenu::Instance().GetDebugMenuCommand("Lantern/Brightness"), nullptr);
  snuff->CommandHandler()->Handle(SimpleActionCommand::Default());
  app.Step();
  EXPECT_EQ(flame->Tint().R, 0);

  // The commands belong to this node's lifetime: after its destruction and one frame, the menu no
  // longer finds them.
  Engine::Scene::FindNode("Lantern")->Destroy();
  app.Step();
  EXPECT_EQ(DebugMenu::Instance().GetDebugMenuCommand("Lantern/Snuff"), nullptr);
}

// Something goes wrong, the dialog says so, and once it is put right the button carries on.
struct Mishap {
  std::string Name;
  // The exact text expected in the dialog.
  std::string Dialog;
  // Run on the test's own sample before the boot.
  std::function<void(DeployedSample&)> Cause;
  // An error on the console that tells more than the dialog, if there is one.
  std::string Console;
};

// GoogleTest finds this through the parameter's namespace and names the case with it; without it,
// a failure would show the raw bytes of the struct.
void PrintTo(const Mishap& mishap, std::ostream* out) { *out << mishap.Name; }

auto Serving(std::string pathPart, Fault fault) {
  // Captures by value, because the closure is stored in a table and runs long after this call has
  // returned.
  return [=](DeployedSample& sample) { sample.Server.SetFault(pathPart, fault); };
}

// With a hash file that matches, so that only the contents are at fault.
auto PublishingCatalog(std::function<std::string(Vantory::CatalogData)> rewrite) {
  return [=](DeployedSample& sample) {
    const fs::path file = sample.Web / "client-assets/catalog_main.json";
    // The rewrite gets the parsed catalog but returns text, so a case can also publish something
    // that is no catalog at all.
    const std::string text = rewrite(Vantory::CatalogData::Parse(Base::ReadFile(file)));
    Base::ReplaceFile(file, text);
    // Works on a copy of the path, since replace_extension changes the object it is called on. The
    // result is catalog_main.hash.
    Base::ReplaceFile(fs::path(file).replace_extension(".hash"),
                      Vantory::CatalogData::HashOf(text));
  };
}

auto PublishingRelease(std::function<void(Pack::Manifest&)> edit) {
  return [=](DeployedSample& sample) {
    // Read anew for each case and edited in memory only, so the built manifest stays as it is for
    // the other tests.
    Pack::Manifest manifest = Pack::Manifest::Read(DeployedSample::Built("manifest-1.json"));
    edit(manifest);
    // The releases that the application must refuse are made to get past the packer's checks.
    Pack::PackRelease(manifest, {.WebRoot = sample.Web, .RefusesUnloadable = false});
  };
}

Pack::Bundle& BundleNamed(Pack::Manifest& manifest, std::string_view name) {
  // The name must occur in the manifest, as the search result is dereferenced directly. The
  // reference lasts until the list of bundles is resized.
  return *std::ranges::find(manifest.Bundles, name, &Pack::Bundle::Name);
}

const std::string CheckFailed = "Vantory.CheckForCatalogUpdates Failed! Status = Failed";
const std::string UpdateFailed = "Vantory.UpdateCatalogs Failed! Status = Failed";
const std::string DownloadFailed = "Vantory.DownloadDependenciesAsync Failed! Status = Failed";

// Mishaps that end once the server and the disk are in order again, listed in the order of the
// boot's steps: check, update, download, scene. The dialog names the step that failed. The message
// constants must stay above this table, which copies them while it is initialised.
const Mishap PassingMishaps[] = {
    {"HashNotFound", CheckFailed, Serving(".hash", Fault::NotFound)},
    {"HashNeverEnds", CheckFailed, Serving(".hash", Fault::NeverEnds)},
    {"CatalogServerError", UpdateFailed, Serving(".json", Fault::ServerError)},
    {"CatalogAltered", UpdateFailed, Serving(".json", Fault::Altered)},
    {"CatalogMalformed", UpdateFailed, PublishingCatalog([](auto) { return "{\"Bundles\": ["; })},
    {"CatalogWithACycle", UpdateFailed, PublishingCatalog([](auto catalog) {
       // Makes the first two bundles depend on each other, so that no loading order exists.
       catalog.Bundles[0].Dependencies = {catalog.Bundles[1].Name()};
       catalog.Bundles[1].Dependencies = {catalog.Bundles[0].Name()};
       return catalog.ToText();
     })},
    {"CatalogLeavingTheFolder", UpdateFailed, PublishingCatalog([](auto catalog) {
       // As a relative path this leads out of the folder that it is resolved in.
       catalog.Bundles[0].InternalId = "../x";
       return catalog.ToText();
     })},
    {"BundleNotFound", DownloadFailed, Serving("game.bundle", Fault::NotFound)},
    {"BundleRedirectLoop", DownloadFailed, Serving("game.bundle", Fault::RedirectLoop)},
    {"BundleRedirectToLocalFile", DownloadFailed,
     Serving("game.bundle", Fault::RedirectToLocalFile)},
    {"BundleCutShort", DownloadFailed, Serving("game.bundle", Fault::CutShort)},
    {"BundleAltered", DownloadFailed, Serving("game.bundle", Fault::Altered)},
    {"BundleStalls", DownloadFailed, Serving("game.bundle", Fault::Stalls)},
    {"BundleNeverEnds", DownloadFailed, Serving("game.bundle", Fault::NeverEnds)},
    {"DiskFull", DownloadFailed, [](DeployedSample&) { LimitFileSize(16 << 10); }},
    {"SceneServerError", "Vantory.LoadSceneAsync Failed! Status = Failed",
     Serving("scene.bundle", Fault::ServerError)},
};

class BootMishapTest : public BootTest, public testing::WithParamInterface<Mishap> {};

TEST_P(BootMishapTest, ShowsTheDialogAndTheRetrySucceeds) {
  GetParam().Cause(sample);
  Boot();
  EXPECT_EQ(Outcome(), GetParam().Dialog);
  // A download that failed or was cut off must not leave a bad file in the cache, where the retry
  // would meet it.
  EXPECT_THAT(sample.BadCacheFiles(), IsEmpty());

  // The causes are all undone for every case, and before the press. The limit holds for the whole
  // process, so it would also outlast the test; the new root replaces a catalog that was altered
  // on disk.
  LimitFileSize(RLIM_INFINITY);
  sample.Server.ClearFaults();
  sample.Server.SetRoot(DeployedSample::Built("server-1"));
  Press();
  EXPECT_EQ(Outcome(), "ready");
}

INSTANTIATE_TEST_SUITE_P(, BootMishapTest, testing::ValuesIn(PassingMishaps));

// Several causes share this dialog, so the console's message is what tells them apart.
const std::string MetadataRefused =
    "LoadMetadataForAOTAssembly:HotUpdate.dll. mode:SuperSet ret:BAD_IMAGE";

// Releases that the application has to refuse. Nothing is repaired before the retry, so the same
// dialog must come again.
const Mishap BadReleases[] = {
    {"UnsignedModule",
     "Could not load Assembly-Lumen.dll: it is not signed by the key in module_key.pem.",
     PublishingRelease([](Pack::Manifest& manifest) {
       // Moves the value from Module to File, so the same module is published as a plain file,
       // without a signature.
       Pack::Asset& main = BundleNamed(manifest, "game").Assets[0];
       main.File = std::exchange(main.Module, std::nullopt);
     }),
     "Could not load Assembly-Lumen.dll: it is not signed by the key in module_key.pem."},
    {"MissingModule", "Vantory.LoadAssetAsync Failed! Status = Failed",
     PublishingRelease([](Pack::Manifest& manifest) {
       // The bundle still loads, but it holds no asset under the main module's key.
       BundleNamed(manifest, "game").Assets[0] = {.Key = "Other.dll", .Text = "not a module"};
     })},
    {"UnsignedMetadata", MetadataRefused, PublishingRelease([](Pack::Manifest& manifest) {
       BundleNamed(manifest, "metadata") = {"metadata",
                                            {{.Key = "HotUpdate.dll", .Text = "listing"}}};
     }),
     "Could not load the metadata HotUpdate.dll: it is not signed by the key in module_key.pem."},
    {"SignedWithAnotherKey", MetadataRefused, PublishingRelease([](Pack::Manifest& manifest) {
       // Signs the whole release with the wrong key. The dialog names the metadata, which is
       // therefore refused before the main module is reached.
       manifest.SigningKey = Testing::TestPrivateKeyFile();
     }),
     "Could not load the metadata HotUpdate.dll: it is not signed by the key in module_key.pem."},
    {"MetadataOfAnotherApplication", MetadataRefused,
     PublishingRelease([](Pack::Manifest& manifest) {
       // Signed with the release's own key, under the right kind and name, so that the signature
       // holds and only the listing's content can be refused. This case therefore expects no
       // console text.
       const std::string listing =
           Modules::SignFile(Modules::SignedKind::Metadata, "HotUpdate.dll", "tidewell-exports 1\n",
                             Base::ReadFile(manifest.Folder / manifest.SigningKey));
       BundleNamed(manifest, "metadata") = {"metadata",
                                            {{.Key = "HotUpdate.dll", .Text = listing}}};
     })},
    {"NoGameLogic", "Vantory.GetDownloadSizeAsync Failed! Status = Failed",
     PublishingRelease([](Pack::Manifest& manifest) {
       // With no labels left, the boot fails when it asks for the download size, before any
       // download.
       for (Pack::Bundle& bundle : manifest.Bundles) bundle.Labels.clear();
     })},
};

// A class of its own, so that these cases run with their own test body and not with the retry that
// succeeds.
class BadReleaseTest : public BootMishapTest {};

TEST_P(BadReleaseTest, NeverRunsAndFailsAlikeOnRetry) {
  GetParam().Cause(sample);
  Boot();
  EXPECT_EQ(Outcome(), GetParam().Dialog);
  const auto errors = console.Messages(Engine::LogType::Error);
  if (GetParam().Console.empty()) {
    // A case without console text must not have failed over a signature, or it would pass for the
    // wrong reason.
    EXPECT_THAT(errors, Not(Contains(HasSubstr("not signed"))));
  } else {
    EXPECT_THAT(errors, Contains(GetParam().Console));
  }
  Press();
  EXPECT_EQ(Outcome(), GetParam().Dialog);
  // Checked after both attempts: the refused module must not have been loaded by either.
  EXPECT_EQ(Reflection::Assembly::Find("Assembly-Lumen"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, BadReleaseTest, testing::ValuesIn(BadReleases));

}  // namespace
