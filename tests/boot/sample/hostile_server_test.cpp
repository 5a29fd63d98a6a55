// A hostile or broken server, played on loopback against the real host. Whatever it serves, the
// boot ends in the dialog or is ready, within a bound of time, of memory and of requests; what
// reaches the console, the log file and the dialog is free of control characters; and the next boot
// against a healthy server is ready.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <functional>
#include <system_error>

#include "content/delivery/catalog_data.h"
#include "content/delivery/hash128.h"
#include "deployed_sample.h"
#include "pack/packer.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/unicode.h"
#include "platform/engine/web_request.h"
#include "support/amplifying_content.h"
#include "support/colliding_keys.h"
#include "support/new_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Testing::Fault;
using Testing::TestServer;

// The sanitizers reserve more address space than any cap allows and multiply the memory that a
// process takes, so with them only the outcome, the time and the requests are checked.
#ifdef TIDEWELL_SANITIZED
constexpr bool IsSanitized = true;
#else
constexpr bool IsSanitized = false;
#endif

// An emulator that runs the host takes address space and memory of its own, so under one the cap is
// looser and the figure, which would be the emulator's, is not checked.
const bool IsEmulated = std::vector<std::string>(TIDEWELL_HOST_COMMAND).size() > 1;
const bool IsMeasured = !IsSanitized && !IsEmulated;

// The host runs with this much address space, so that a boot that takes too much fails instead of
// taking the machine down.
const rlim_t AddressSpace = static_cast<rlim_t>(IsEmulated ? 16 : 4) << 30;

// What a boot may peak at, whatever the server sends. A normal boot takes about 30 MiB.
constexpr long PeakMemoryKib = 512 << 10;

// The host may write no larger file.
constexpr rlim_t LargestFile = rlim_t{1} << 30;

// The servers that a row can make misbehave: the sample's web root on HTTPS, which the settings
// point at, and the same folder on plain HTTP.
struct Servers {
  DeployedSample Sample{TestServer::Scheme::Https};
  TestServer Plain{Sample.Web};

  // Publishes a catalog of the row's own making, with a hash file that matches, so that only the
  // contents are at fault.
  void PublishCatalog(const std::function<void(Vantory::CatalogData&)>& edit) const {
    Vantory::CatalogData catalog = Vantory::CatalogData::Parse(Base::ReadFile(CatalogFile()));
    edit(catalog);
    PublishCatalogText(catalog.ToText());
  }

  // The same for a text that need not be a valid catalog, or one that is larger than the
  // application would parse.
  void PublishCatalogText(const std::string& text) const {
    Base::ReplaceFile(CatalogFile(), text);
    Base::ReplaceFile(fs::path(CatalogFile()).replace_extension(".hash"),
                      Vantory::CatalogData::HashOf(text));
  }

  fs::path CatalogFile() const { return Sample.Web / "client-assets/catalog_main.json"; }

  // Serves a ZIP file of the row's own making in place of the bundle, and a catalog that matches.
  void PublishBundle(const std::string& name, const std::string& zip) const {
    const std::string hash = Vantory::Hash128::Of(Base::Sha256::Of(zip)).ToString();
    Base::ReplaceFile(Sample.Web / "client-assets" / hash / (name + ".bundle"), zip);
    PublishCatalog([&](Vantory::CatalogData& catalog) {
      for (Vantory::CatalogBundle& bundle : catalog.Bundles) {
        if (bundle.Name() != name) continue;
        const std::size_t file = bundle.InternalId.rfind('/');
        const std::size_t folder = bundle.InternalId.rfind('/', file - 1);
        bundle.InternalId.replace(folder + 1, file - folder - 1, hash);
        bundle.Hash = hash;
        bundle.Size = std::ssize(zip);
      }
    });
  }

  // Publishes a release made from the sample's first manifest.
  void PublishRelease(const std::function<void(Pack::Manifest&)>& edit) const {
    Pack::Manifest manifest = Pack::Manifest::Read(DeployedSample::Built("manifest-1.json"));
    edit(manifest);
    // A hostile server serves what the packer would refuse.
    Pack::PackRelease(manifest, {.WebRoot = Sample.Web, .RefusesUnloadable = false});
  }
};

// One way for a server to misbehave, and how the boot must end. To add one, give it a name, make
// the servers misbehave in `Cause` (by faults, or by publishing into Sample.Web), and state the
// dialog's text, or "ready".
struct Hostility {
  std::string Name;
  std::function<void(Servers&)> Cause;
  std::string Outcome;
  // At most this many requests, on both servers together, whose path contains `Counted`.
  std::string Counted;
  std::size_t MostRequests = 40;
  std::chrono::seconds MostTime = 60s;
  // A text that the output must hold, such as the budget that was met.
  std::string Named;
};

void PrintTo(const Hostility& hostility, std::ostream* out) { *out << hostility.Name; }

const std::string CheckFailed = "Vantory.CheckForCatalogUpdates Failed! Status = Failed";
const std::string UpdateFailed = "Vantory.UpdateCatalogs Failed! Status = Failed";
const std::string DownloadFailed = "Vantory.DownloadDependenciesAsync Failed! Status = Failed";

// Catalog texts that a terminal would take for commands.
constexpr std::string_view TerminalCommands =
    "\x1b]0;owned\x07\x1b[2J\r\x9b"
    "31m";

// The sample's first manifest, and in it the assets of its scene bundle.
std::vector<Pack::Asset>& SceneAssets(Pack::Manifest& manifest) {
  return std::ranges::find(manifest.Bundles, "scene", &Pack::Bundle::Name)->Assets;
}

std::string SceneFile(std::string_view key) {
  Pack::Manifest manifest = Pack::Manifest::Read(DeployedSample::Built("manifest-1.json"));
  return Base::ReadFile(*std::ranges::find(SceneAssets(manifest), key, &Pack::Asset::Key)->File);
}

// The sample's boot scene, with one more image on its canvas for each of the pictures, which it
// then needs.
std::string BootSceneShowing(const std::vector<std::string>& pictures) {
  Base::Json scene = Base::ParseJson(SceneFile("Boot"));
  for (const std::string& picture : pictures) {
    scene["Children"][0]["Children"].push_back(
        {{"Name", picture}, {"Components", {{{"Type", "Engine.Image"}, {"Picture", picture}}}}});
  }
  return Base::JsonText(scene);
}

// Makes the sample's scene bundle hold these in place of its sea picture, or besides.
std::function<void(Servers&)> SceneBundleWith(std::function<std::string()> sea,
                                              std::uint32_t pictures = 0, std::uint32_t side = 0) {
  return [=](Servers& servers) {
    servers.PublishRelease([&](Pack::Manifest& manifest) {
      std::vector<Pack::Asset>& assets = SceneAssets(manifest);
      std::vector<std::string> keys;
      for (std::uint32_t i = 0; i < pictures; ++i) keys.push_back("picture" + std::to_string(i));
      for (Pack::Asset& asset : assets) {
        asset.File.reset();
        asset.Text = asset.Key == "Boot" ? BootSceneShowing(keys) : sea();
      }
      for (const std::string& key : keys)
        assets.push_back({key, "Texture", Testing::BlankPng(side, side)});
    });
  };
}

// Makes the server publish a catalog whose lists hold `count` more strings, shared out among the
// places where `edit` puts the string "@many@". They are written straight into its text, which can
// thus be larger than the application would parse.
std::function<void(Servers&)> CatalogListing(
    std::size_t count, const std::function<std::string(std::size_t)>& item,
    const std::function<void(Vantory::CatalogData&)>& edit) {
  return [=](Servers& servers) {
    const std::string placeholder = "\"@many@\"";
    Vantory::CatalogData catalog =
        Vantory::CatalogData::Parse(Base::ReadFile(servers.CatalogFile()));
    edit(catalog);
    const std::string text = catalog.ToText();
    std::vector<std::size_t> places;
    for (std::size_t at = text.find(placeholder); at != text.npos;
         at = text.find(placeholder, at + 1)) {
      places.push_back(at);
    }
    std::string listed;
    std::size_t next = 0;
    for (std::size_t place = 0, from = 0; place < places.size(); ++place) {
      listed.append(text, from, places[place] - from);
      const std::size_t end = count * (place + 1) / places.size();
      for (; next < end; ++next) listed += (listed.back() == '[' ? "\"" : ",\"") + item(next) + '"';
      from = places[place] + placeholder.size();
      if (place + 1 == places.size()) listed.append(text, from);
    }
    servers.PublishCatalogText(listed);
  };
}

// A distinct name for each number, of at most four letters or digits below 14 million.
std::string ShortName(std::size_t number) {
  constexpr std::string_view Digits =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string name;
  do {
    name += Digits[number % Digits.size()];
    number /= Digits.size();
  } while (number > 0);
  return name;
}

// A copy of the sample's bundle of the given name, under another name.
Vantory::CatalogBundle Renamed(const Vantory::CatalogData& catalog, std::string_view from,
                               const std::string& name) {
  Vantory::CatalogBundle bundle =
      *std::ranges::find_if(catalog.Bundles, [&](const auto& b) { return b.Name() == from; });
  bundle.InternalId.replace(bundle.InternalId.rfind('/') + 1, std::string::npos, name + ".bundle");
  bundle.Assets.clear();
  bundle.Dependencies.clear();
  return bundle;
}

const std::string SceneFailed = "Vantory.LoadSceneAsync Failed! Status = Failed";

// Brings the catalog to 65 bundles, each of whose new ones carries the label "@many@".
void SixtyFiveBundlesOfManyLabels(Vantory::CatalogData& catalog) {
  for (std::size_t i = catalog.Bundles.size(); i < 65; ++i) {
    const std::string name = "extra" + std::to_string(i);
    catalog.Bundles.push_back(Renamed(catalog, "tides", name));
    catalog.Bundles.back().Assets = {{.Key = name, .Type = "Bytes", .Labels = {"@many@"}}};
  }
}

// Adds a bundle of one asset with the label "@many@".
void OneAssetOfManyLabels(Vantory::CatalogData& catalog) {
  catalog.Bundles.push_back(Renamed(catalog, "tides", "labelled"));
  catalog.Bundles.back().Assets = {{.Key = "labelled", .Type = "Bytes", .Labels = {"@many@"}}};
}

// As many keys of one hash, or a third under a sanitizer or an emulator.
std::size_t ManyOfOneHash(std::size_t count) { return IsMeasured ? count : count / 3; }

// The same keys at each call, which take seconds to find.
const std::vector<std::string>& KeysOfOneHash(std::size_t count) {
  static std::vector<std::string> keys;
  if (keys.size() < count) keys = Testing::KeysOfOneStdHash(count, Testing::NameCharacters);
  return keys;
}

// The sample's catalog with `count` more bundles of the fewest members that a bundle needs, each
// with one asset of the fewest members or none, written straight into its text.
std::function<void(Servers&)> MinimalBundles(std::size_t count, bool withAsset) {
  return [=](Servers& servers) {
    const std::string text = Base::ReadFile(servers.CatalogFile());
    const std::string hash = Vantory::CatalogData::Parse(text).Bundles.back().Hash;
    std::string more;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = ShortName(i);
      more += ",{\"InternalId\":\"{AppSettingsJson.VantoryCdnServerBaseUrl}/" + name +
              ".bundle\",\"Hash\":\"" + hash + "\",\"Size\":160";
      if (withAsset) more += ",\"Assets\":[{\"Key\":\"" + name + "\",\"Type\":\"Bytes\"}]";
      more += "}";
    }
    servers.PublishCatalogText(text.substr(0, text.rfind(']')) + more + "]}");
  };
}

// Every bundle's requests ask for the most of `option`, and the game's bundle meets the fault each
// time: the download still ends in the dialog, after a bounded number of requests.
Hostility EndlessAsking(std::string name, int Vantory::RequestOptions::*option, Fault fault) {
  return {.Name = std::move(name),
          .Cause =
              [option, fault](Servers& servers) {
                servers.PublishCatalog([option](Vantory::CatalogData& catalog) {
                  for (auto& bundle : catalog.Bundles) bundle.Requests.*option = INT_MAX;
                });
                servers.Sample.Server.SetFault("game.bundle", fault);
              },
          .Outcome = DownloadFailed,
          .Counted = "game.bundle",
          .MostRequests = 100,
          .MostTime = 30s};
}

const Hostility Hostilities[] = {
    EndlessAsking("RetriesWithoutEnd", &Vantory::RequestOptions::RetryCount, Fault::ServerError),
    EndlessAsking("RedirectsWithoutEnd", &Vantory::RequestOptions::RedirectLimit,
                  Fault::RedirectLoop),
    {.Name = "HttpsRedirectsToHttp",
     .Cause =
         [](Servers& servers) {
           servers.Sample.Server.SetRedirectTarget(servers.Plain.Url());
           servers.Sample.Server.SetFault("/", Fault::RedirectAway);
         },
     .Outcome = CheckFailed,
     // The hash file's, on HTTPS; any other would have been made over HTTP.
     .Counted = "/",
     .MostRequests = 1},
    {.Name = "TerminalCommandsInTheCatalog",
     .Cause =
         [](Servers& servers) {
           servers.PublishCatalog([](Vantory::CatalogData& catalog) {
             for (auto& bundle : catalog.Bundles) {
               if (bundle.Name() != "emblem") continue;
               bundle.InternalId.insert(bundle.InternalId.rfind('/') + 1, TerminalCommands);
               for (auto& asset : bundle.Assets) asset.Key.append(TerminalCommands);
             }
           });
         },
     .Outcome = UpdateFailed},
    // A bundle of about a megabyte whose scene names many templates, each a deflated text of 255
    // MiB of nested arrays; they all share the one deflated copy.
    {.Name = "TemplatesOfNestedArrays",
     .Cause =
         [](Servers& servers) {
           std::vector<std::string> keys;
           std::vector<std::string> entries;
           for (int i = 0; i < 16; ++i) {
             keys.push_back("Wave" + std::to_string(i));
             entries.push_back("NodeTemplate/" + keys.back());
           }
           servers.PublishBundle(
               "scene", Testing::ZipWithSharedText({{"Scene/Boot", BootSceneShowing(keys)},
                                                    {"Texture/sea", SceneFile("sea")}},
                                                   entries, Testing::NestedArrays(255 << 20)));
         },
     .Outcome = SceneFailed},
    // Four textures of 8192 × 8192 pixels in a bundle of a few kilobytes, which the scene shows.
    {.Name = "TexturesOfManyPixels",
     .Cause = SceneBundleWith([] { return SceneFile("sea"); }, 4, 8192),
     .Outcome = SceneFailed},
    {.Name = "ImageWhoseChunkClaims2GiB",
     .Cause = SceneBundleWith([] { return Testing::PngClaimingChunk(); }),
     .Outcome = SceneFailed},
    {.Name = "ImageWithEmptyImageData",
     .Cause = SceneBundleWith(Testing::PngWithEmptyImageData),
     .Outcome = SceneFailed},
    // Content that is merely large loads within the bounds, and is drawn: 192 MiB of textures, in
    // the budget, and the renderer's copies.
    {.Name = "TexturesWithinTheirBudget",
     .Cause = SceneBundleWith([] { return Testing::BlankPng(4096, 4096); }, 2, 2048),
     .Outcome = "ready"},
    // 65 bundles that carry 7 million labels, in a catalog of about 50 MB.
    {.Name = "CatalogOfManyLabels",
     .Cause = CatalogListing(7'000'000, ShortName, SixtyFiveBundlesOfManyLabels),
     .Outcome = UpdateFailed},
    // Catalogs within their budget, of its most costly kinds of value, are ready within the bounds.
    // A sanitizer or an emulator makes the work on them many times slower.
    {.Name = "CatalogOfLabelsWithinItsBudget",
     .Cause = CatalogListing(1'000'000, ShortName, SixtyFiveBundlesOfManyLabels),
     .Outcome = "ready",
     .MostTime = IsMeasured ? 60s : 240s},
    {.Name = "CatalogOfBundlesWithinItsBudget",
     .Cause =
         [](Servers& servers) {
           servers.PublishCatalog([](Vantory::CatalogData& catalog) {
             const std::size_t count = 65'000 - catalog.Bundles.size();
             for (std::size_t i = 0; i < count; ++i) {
               catalog.Bundles.push_back(Renamed(catalog, "tides", ShortName(i)));
             }
           });
         },
     .Outcome = "ready",
     .MostTime = IsMeasured ? 60s : 240s},
    // Keys from outside that an unseeded hash gives one hash: 300,000 labels on one asset, in a
    // catalog of about 6 MB, 250,000 asset keys, and 100,000 names of bundles; a sanitizer or an
    // emulator gets fewer, which its slower boots need no more of to show the fault.
    {.Name = "CatalogOfLabelsOfOneHash",
     .Cause = CatalogListing(
         ManyOfOneHash(300'000),
         [](std::size_t i) { return KeysOfOneHash(ManyOfOneHash(300'000))[i]; },
         OneAssetOfManyLabels),
     .Outcome = "ready",
     .MostTime = IsMeasured ? 60s : 240s},
    {.Name = "CatalogOfAssetKeysOfOneHash",
     .Cause =
         [](Servers& servers) {
           servers.PublishCatalog([](Vantory::CatalogData& catalog) {
             catalog.Bundles.push_back(Renamed(catalog, "tides", "keyed"));
             for (const std::string& key : KeysOfOneHash(ManyOfOneHash(250'000))) {
               catalog.Bundles.back().Assets.push_back({.Key = key, .Type = "Bytes"});
             }
           });
         },
     .Outcome = "ready",
     .MostTime = IsMeasured ? 60s : 240s},
    {.Name = "CatalogOfBundleNamesOfOneHash",
     .Cause =
         [](Servers& servers) {
           servers.PublishCatalog([](Vantory::CatalogData& catalog) {
             for (const std::string& name : KeysOfOneHash(ManyOfOneHash(100'000))) {
               catalog.Bundles.push_back(Renamed(catalog, "tides", name));
             }
           });
         },
     .Outcome = "ready",
     .MostTime = IsMeasured ? 60s : 240s},
    // 15 million names of bundles that one depends on, in a catalog of about 60 MB.
    {.Name = "CatalogOfManyDependencyNames",
     .Cause = CatalogListing(
         15'000'000, [](std::size_t) { return "a"; },
         [](Vantory::CatalogData& catalog) {
           catalog.Bundles.push_back(Renamed(catalog, "tides", "a"));
           for (auto& bundle : catalog.Bundles) {
             if (bundle.Name() == "tides") bundle.Dependencies = {"@many@"};
           }
         }),
     .Outcome = UpdateFailed},
};

struct HostRun {
  // "ready", the dialog's text, "gave up", or how the process ended otherwise.
  std::string Outcome;
  std::string Output;  // The standard output and error, and the log file.
  // The most that the process held resident, as the system counts it. Until its exec this includes
  // the forked copy of the test, which is far smaller than a boot.
  long PeakMemoryKib = 0;
};

class HostBooting : public testing::Test {
 protected:
  // Boots the sample in the host, which trusts the test's authority, headless and pressing no
  // button, and ends it by force after the time given. It draws every frame as a device would, so
  // that what is drawn counts too.
  HostRun Boot(std::chrono::seconds mostTime, rlim_t addressSpace = AddressSpace) {
    const DeployedSample& sample = servers.Sample;
    std::vector<std::string> words = TIDEWELL_HOST_COMMAND;
    words.insert(words.end(), {"--headless", "--draw", "--app", sample.App, "--data", sample.Data});
    std::vector<std::string> variables = {"CURL_CA_BUNDLE=" + TestServer::AuthorityFile().string()};
    for (char** variable = environ; *variable; ++variable) {
      const std::string_view text = *variable;
      if (!text.starts_with("CURL_CA_BUNDLE=") && !text.starts_with("SSL_CERT_FILE=")) {
        variables.emplace_back(text);
      }
    }
    const std::vector<char*> arguments = Pointers(words);
    const std::vector<char*> environment = Pointers(variables);
    const fs::path output = sample.Folder / "output";
    const fs::path errors = sample.Folder / "errors";
    const int outputFile = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    const pid_t host = ::fork();
    if (host == 0) {
      ::dup2(outputFile, STDOUT_FILENO);
      ::dup2(errorFile, STDERR_FILENO);
      const rlimit cap{addressSpace, addressSpace};
      if (!IsSanitized) ::setrlimit(RLIMIT_AS, &cap);
      // A write beyond this fails, as on a full disk, instead of filling the machine's.
      const rlimit fileSize{LargestFile, LargestFile};
      ::signal(SIGXFSZ, SIG_IGN);
      ::setrlimit(RLIMIT_FSIZE, &fileSize);
      ::execvpe(arguments[0], arguments.data(), environment.data());
      ::_exit(127);
    }
    ::close(outputFile);
    ::close(errorFile);

    const int ending = static_cast<int>(::syscall(SYS_pidfd_open, host, 0));
    if (ending < 0) {
      ::kill(host, SIGKILL);
      throw std::system_error(errno, std::generic_category(), "pidfd_open");
    }
    pollfd wait{ending, POLLIN, 0};
    const auto milliseconds = std::chrono::milliseconds(mostTime).count();
    const bool hasEnded = ::poll(&wait, 1, static_cast<int>(milliseconds)) == 1;
    if (!hasEnded) ::kill(host, SIGKILL);
    ::close(ending);
    int status = 0;
    rusage usage{};
    ::wait4(host, &status, 0, &usage);

    const std::string printed = Base::ReadFile(output);
    HostRun run{.Output = printed + Base::ReadFile(errors), .PeakMemoryKib = usage.ru_maxrss};
    const fs::path log = sample.Data / "log/sample.txt";
    if (fs::exists(log)) run.Output += Base::ReadFile(log);
    const std::string lastLine = printed.substr(printed.rfind('\n', printed.size() - 2) + 1);
    if (!hasEnded) {
      run.Outcome = "still running after " + std::to_string(mostTime.count()) + " s";
    } else if (!WIFEXITED(status)) {
      run.Outcome = "ended by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) == 0 && lastLine == "sample game 1 ready\n") {
      run.Outcome = "ready";
    } else if (WEXITSTATUS(status) == 1 && lastLine.ends_with('\n')) {
      // Each status line tells of something under way; a dialog is the last line printed.
      const bool isStatus = lastLine.starts_with("正在");
      run.Outcome = isStatus ? "gave up" : lastLine.substr(0, lastLine.size() - 1);
    } else {
      run.Outcome = "exited with " + std::to_string(WEXITSTATUS(status));
    }
    return run;
  }

  static std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  Servers servers;
};

class HostileServerTest : public HostBooting, public testing::WithParamInterface<Hostility> {};

// Lets through line breaks and tabs, and nothing else below a space, nor DEL or the C1 controls.
testing::AssertionResult IsFreeOfControls(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool isC1 = c == 0xC2 && i + 1 < text.size() &&
                      static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                      static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if ((c < ' ' && c != '\n' && c != '\t') || c == 0x7F || isC1) {
      return testing::AssertionFailure()
             << "byte " << int(c) << " at " << i << ": " << text.substr(i > 40 ? i - 40 : 0, 80);
    }
  }
  return testing::AssertionSuccess();
}

TEST_P(HostileServerTest, EndsInTheDialogOrIsReadyWithinBoundsAndTheNextBootIsReady) {
  const Hostility& hostility = GetParam();
  hostility.Cause(servers);

  const HostRun hostile = Boot(hostility.MostTime);
  EXPECT_EQ(hostile.Outcome, hostility.Outcome) << hostile.Output;
  EXPECT_THAT(hostile.Output, testing::HasSubstr(hostility.Named));
  EXPECT_TRUE(IsFreeOfControls(hostile.Output));
  if (IsMeasured) {
    EXPECT_LT(hostile.PeakMemoryKib, PeakMemoryKib);
  }
  const std::size_t requests = servers.Sample.Server.Requests(hostility.Counted).size() +
                               servers.Plain.Requests(hostility.Counted).size();
  EXPECT_LE(requests, hostility.MostRequests);

  servers.Sample.Server.ClearFaults();
  servers.Sample.Server.SetRoot(DeployedSample::Built("server-1"));
  const HostRun healthy = Boot(60s);
  EXPECT_EQ(healthy.Outcome, "ready") << healthy.Output;
  if (IsMeasured) {
    EXPECT_LT(healthy.PeakMemoryKib, PeakMemoryKib);
  }
}

INSTANTIATE_TEST_SUITE_P(, HostileServerTest, testing::ValuesIn(Hostilities));

// Content that stays within the budgets of each bundle, but adds up across many of them, or
// costs most once it is drawn.

// The bundle of that name, which the catalog must have.
Vantory::CatalogBundle& BundleNamed(Vantory::CatalogData& catalog, std::string_view name) {
  return *std::ranges::find_if(catalog.Bundles, [&](const auto& b) { return b.Name() == name; });
}

// Serves a bundle of the row's own making beside the others, with this name and these assets, and
// lets the scene's bundle depend on it.
void AddBundleForTheScene(const Servers& servers, Vantory::CatalogData& catalog,
                          const std::string& name, const std::string& zip,
                          std::vector<Vantory::CatalogAsset> assets = {}) {
  Vantory::CatalogBundle bundle = Renamed(catalog, "tides", name);
  bundle.Hash = Vantory::Hash128::Of(Base::Sha256::Of(zip)).ToString();
  const std::size_t file = bundle.InternalId.rfind('/');
  const std::size_t folder = bundle.InternalId.rfind('/', file - 1);
  bundle.InternalId.replace(folder + 1, file - folder - 1, bundle.Hash);
  bundle.Size = std::ssize(zip);
  bundle.Assets = std::move(assets);
  Base::ReplaceFile(servers.Sample.Web / "client-assets" / bundle.Hash / (name + ".bundle"), zip);
  BundleNamed(catalog, "scene").Dependencies.push_back(name);
  catalog.Bundles.push_back(std::move(bundle));
}

// The sample's boot scene, with a label on its canvas for each text.
std::string BootSceneLabelled(const std::vector<std::string>& texts, int fontSize = 18) {
  Base::Json scene = Base::ParseJson(SceneFile("Boot"));
  for (const std::string& text : texts) {
    scene["Children"][0]["Children"].push_back(
        {{"Name", "Label"},
         {"Components", {{{"Type", "Engine.Label"}, {"Text", text}, {"FontSize", fontSize}}}}});
  }
  return Base::JsonText(scene);
}

// Serves a scene bundle whose boot scene is this one.
void PublishBootScene(const Servers& servers, const std::string& scene) {
  servers.PublishBundle("scene", Testing::ZipWithSharedText(
                                     {{"Scene/Boot", scene}, {"Texture/sea", SceneFile("sea")}}));
}

// The scene needs `bundles` bundles more, each of which holds `each` assets of the kind, that all
// share one text made by `text`. The scene names the first `named` of each bundle in labels or, for
// textures, shows them. Each record of their directories may carry empty extra fields.
std::function<void(Servers&)> SceneNeedingBundlesOf(int bundles, int each, std::string kind,
                                                    Testing::TextWriter text, int named = INT_MAX,
                                                    int emptyExtraFields = 0) {
  return [=](Servers& servers) {
    std::vector<std::string> keys;
    servers.PublishCatalog([&](Vantory::CatalogData& catalog) {
      for (int b = 0; b < bundles; ++b) {
        std::vector<std::string> entries;
        for (int i = 0; i < each; ++i) {
          const std::string key = "many" + std::to_string(b) + "x" + std::to_string(i);
          if (i < named) keys.push_back(key);
          entries.push_back(kind + "/" + key);
        }
        AddBundleForTheScene(servers, catalog, "many" + std::to_string(b),
                             Testing::ZipWithSharedText({}, entries, text, emptyExtraFields));
      }
    });
    PublishBootScene(servers, kind == "Texture" ? BootSceneShowing(keys) : BootSceneLabelled(keys));
  };
}

// A text of about `bytes` bytes.
Testing::TextWriter Repeated(std::uint64_t bytes, std::string_view before = {},
                             std::string_view after = {}) {
  return [=](const std::function<void(std::string_view)>& sink) {
    const std::string block(1 << 16, 'x');
    std::uint64_t written = before.size();
    if (!before.empty()) sink(before);
    for (; written + block.size() + after.size() <= bytes; written += block.size()) sink(block);
    if (!after.empty()) sink(after);
    return written + after.size();
  };
}

Testing::TextWriter TheText(std::string text) {
  return [text](const std::function<void(std::string_view)>& sink) {
    sink(text);
    return std::uint64_t{text.size()};
  };
}

// The boot scene shows a label of `count` distinct Chinese characters at the largest size, a few
// KB of scene that a careless renderer would keep a MiB of pixels for each.
Hostility LabelOfLargeCharacters(std::string name, int count) {
  return {.Name = std::move(name),
          .Cause =
              [count](Servers& servers) {
                std::string text;
                for (int i = 0; i < count; ++i) {
                  Base::AppendUtf8(text, static_cast<char32_t>(0x4E00 + i));
                }
                PublishBootScene(servers, BootSceneLabelled({text}, 512));
              },
          .Outcome = "ready"};
}

const Hostility MemoryHostilities[] = {
    // 16 bundles of two textures of 4000 × 4000 pixels, each bundle within its budget, about 10 KB
    // in all.
    {.Name = "TexturesInManyBundles",
     .Cause = SceneNeedingBundlesOf(16, 2, "Texture", TheText(Testing::BlankPng(4000, 4000))),
     .Outcome = SceneFailed},
    // 12 bundles of one asset of 255 MiB of bytes each, about 3 MB in all. A sanitizer or an
    // emulator makes reading them many times slower.
    {.Name = "BytesInManyBundles",
     .Cause = SceneNeedingBundlesOf(12, 1, "Bytes", Repeated(255 << 20)),
     .Outcome = SceneFailed,
     .MostTime = IsMeasured ? 60s : 240s},
    // A chain of 5,700 bundles of one asset, each but the first of which depends on the one
    // before, and the scene on the last: a catalog of 1.7 MB.
    {.Name = "ChainOfManyBundles",
     .Cause =
         [](Servers& servers) {
           servers.PublishCatalog([&](Vantory::CatalogData& catalog) {
             for (int i = 0; i < 5'700; ++i) {
               const std::string key = "link" + std::to_string(i);
               AddBundleForTheScene(servers, catalog, "chain" + std::to_string(i),
                                    Testing::ZipWithSharedText({{"Bytes/" + key, key}}),
                                    {{.Key = key, .Type = "Bytes"}});
               if (i == 0) continue;
               const std::string previous = "chain" + std::to_string(i - 1);
               catalog.Bundles.back().Dependencies = {previous};
               std::erase(BundleNamed(catalog, "scene").Dependencies, previous);
             }
           });
         },
     .Outcome = UpdateFailed},
    // 3 bundles of a million entries each in their directories, 134 MB in all.
    {.Name = "BundlesOfManyEntries",
     .Cause = SceneNeedingBundlesOf(3, 1'000'000, "Bytes", TheText("tide"), 1),
     .Outcome = SceneFailed},
    // 32 bundles whose directories are each within their bounds, 15,000 records in 3.9 MiB, but
    // whose every record carries 52 empty extra fields: 37 MiB for each once read.
    {.Name = "BundlesOfManyExtraFields",
     .Cause =
         [](Servers& servers) {
           SceneNeedingBundlesOf(32, 15'000, "Bytes", TheText("tide"), 1, 52)(servers);
           // A transfer that a busy server cuts is tried again, so that only the budget ends it.
           servers.PublishCatalog([](Vantory::CatalogData& catalog) {
             for (auto& bundle : catalog.Bundles) {
               if (bundle.Name().starts_with("many")) bundle.Requests.RetryCount = 3;
             }
           });
         },
     .Outcome = SceneFailed,
     .MostTime = IsMeasured ? 60s : 240s,
     .Named = "would take the directories of the open archives over their budget of 64 MiB"},
    // Textures that take 247 MiB, and once drawn as much again: within the budget of a bundle
    // unless the renderer's copies count.
    {.Name = "TexturesThatFillTheirBundleOnceDrawn",
     .Cause = SceneBundleWith([] { return Testing::BlankPng(4096, 4096); }, 3, 4000),
     .Outcome = SceneFailed},
    // What a catalog within its budgets of text holds once read: 250,000 bundles of the fewest
    // members in 33 MB, past the budget of its memory, and 330,000 assets of the fewest members in
    // 13 MB, within it.
    {.Name = "CatalogOfManyMinimalBundles",
     .Cause = MinimalBundles(250'000, false),
     .Outcome = UpdateFailed,
     .MostTime = IsMeasured ? 60s : 240s},
    {.Name = "CatalogOfManyMinimalAssets",
     .Cause =
         [](Servers& servers) {
           const std::string text = Base::ReadFile(servers.CatalogFile());
           const std::string assets = "\"Assets\":[";
           std::string more;
           for (std::size_t i = 0; i < 330'000; ++i) {
             more += "{\"Key\":\"" + ShortName(i) + "\",\"Type\":\"Bytes\"},";
           }
           std::string edited = text;
           edited.insert(edited.find(assets) + assets.size(), more);
           servers.PublishCatalogText(edited);
         },
     .Outcome = "ready",
     .MostTime = IsMeasured ? 60s : 240s},
    LabelOfLargeCharacters("LabelOfManyLargeCharacters", 1'000),
    LabelOfLargeCharacters("LabelOfMoreLargeCharacters", 3'000),
};

INSTANTIATE_TEST_SUITE_P(Memory, HostileServerTest, testing::ValuesIn(MemoryHostilities));

// Parsing texts of hundreds of MiB takes a sanitizer or an emulator longer than a test may run.
std::vector<Hostility> LongTextHostilities() {
  if (!IsMeasured) return {};
  // 3 bundles of 7 templates, each with a string of 31 MiB.
  const Testing::TextWriter wave = Repeated(31 << 20, R"({"Name": "Wave", "Caption": ")", "\"}");
  return {{.Name = "TemplatesOfLongStringsInManyBundles",
           .Cause = SceneNeedingBundlesOf(3, 7, "NodeTemplate", wave),
           .Outcome = SceneFailed}};
}

INSTANTIATE_TEST_SUITE_P(LongTexts, HostileServerTest, testing::ValuesIn(LongTextHostilities()));

// A whole boot. Requests of all files together stay within a bound however many files ask for
// more, an error quotes only an excerpt of a text from outside, no file is fetched that states a
// size past the room of the data folder, and a thread that cannot start ends the boot in the
// dialog.

// Beside the sample's servers: its web root over HTTPS on [::1], and on another host, for which
// another port stands.
struct Elsewhere {
  explicit Elsewhere(const Servers& servers)
      : Ipv6(servers.Sample.Web, TestServer::Scheme::Https, TestServer::Loopback::Ipv6),
        OtherHost(servers.Sample.Web, TestServer::Scheme::Https) {}

  TestServer Ipv6;
  TestServer OtherHost;
};

struct WholeBootHostility {
  std::string Name;
  // Makes the servers misbehave before each hostile boot, whose number from 0 it is given.
  std::function<void(Servers&, Elsewhere&, int)> Cause;
  std::string Outcome;
  // At most this many requests, on all servers together, whose path contains `Counted`.
  std::string Counted;
  std::size_t MostRequests = 40;
  int HostileBoots = 1;
  std::chrono::seconds MostTime = 60s;
};

void PrintTo(const WholeBootHostility& hostility, std::ostream* out) { *out << hostility.Name; }

// What one boot may print and log: a normal one writes a few kilobytes.
constexpr std::size_t MostOutput = 1 << 20;

// Every bundle asks for every retry and redirect that a catalog may.
void AskingTheMost(Vantory::CatalogData& catalog) {
  for (auto& bundle : catalog.Bundles) {
    bundle.Requests.RetryCount = Vantory::RequestOptions::MaxRetryCount;
    bundle.Requests.RedirectLimit = Vantory::RequestOptions::MaxRedirectLimit;
  }
}

// Adds `count` bundles that the game needs, named `prefix` and a number, each a copy of the tide
// table's bundle file beside it.
std::vector<Vantory::CatalogBundle*> AddGameBundles(const Servers& servers,
                                                    Vantory::CatalogData& catalog,
                                                    std::size_t count, const std::string& prefix) {
  const Vantory::CatalogBundle& tides =
      *std::ranges::find_if(catalog.Bundles, [](const auto& b) { return b.Name() == "tides"; });
  const fs::path folder = servers.Sample.Web / "client-assets" / tides.Hash;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = prefix + std::to_string(i);
    fs::copy_file(folder / "tides.bundle", folder / (name + ".bundle"),
                  fs::copy_options::overwrite_existing);
    Vantory::CatalogBundle bundle = Renamed(catalog, "tides", name);
    bundle.Assets = {{.Key = name, .Type = "Bytes", .Labels = {"Tidewell"}}};
    catalog.Bundles.push_back(std::move(bundle));
  }
  std::vector<Vantory::CatalogBundle*> added;
  for (std::size_t i = catalog.Bundles.size() - count; i < catalog.Bundles.size(); ++i) {
    added.push_back(&catalog.Bundles[i]);
  }
  return added;
}

// The sample's own catalog, with one more asset whose key is `bytes` long and new at each boot.
std::string CatalogWithKey(std::size_t bytes, int boot) {
  Vantory::CatalogData catalog = Vantory::CatalogData::Parse(
      Base::ReadFile(DeployedSample::Built("server-1") / "client-assets/catalog_main.json"));
  catalog.Bundles.back().Assets.push_back(
      {.Key = std::string(bytes, static_cast<char>('a' + boot)), .Type = "Bytes"});
  return catalog.ToText();
}

// What each file that a boot asks for adds to the requests that it may repeat.
constexpr std::size_t EachFile = Engine::RepeatedRequests::EachFile;

// The requests that a boot may repeat beyond those of the files that a row adds: the budget, and
// what the files of the sample itself add to it.
constexpr std::size_t SampleFiles = 7;
constexpr std::size_t Repeats = Engine::RepeatedRequests::Most + EachFile * SampleFiles;

const WholeBootHostility WholeBootHostilities[] = {
    {.Name = "RetriedRedirectsWithoutEnd",
     .Cause =
         [](Servers& servers, Elsewhere&, int) {
           servers.PublishCatalog(AskingTheMost);
           servers.Sample.Server.SetFault("game.bundle", Fault::RedirectLoop);
         },
     .Outcome = DownloadFailed,
     .Counted = "game.bundle",
     .MostRequests = 1 + Repeats},
    {.Name = "RetriedRedirectsBetweenBothLoopbackAddresses",
     .Cause =
         [](Servers& servers, Elsewhere& elsewhere, int) {
           servers.PublishCatalog(AskingTheMost);
           servers.Sample.Server.SetRedirectTarget(elsewhere.Ipv6.Url());
           servers.Sample.Server.SetFault("game.bundle", Fault::RedirectAway);
           elsewhere.Ipv6.SetRedirectTarget(servers.Sample.Server.Url());
           elsewhere.Ipv6.SetFault("game.bundle", Fault::RedirectAway);
         },
     .Outcome = DownloadFailed,
     .Counted = "game.bundle",
     .MostRequests = 1 + Repeats},
    {.Name = "ThousandBundlesRedirectedWithoutEnd",
     .Cause =
         [](Servers& servers, Elsewhere&, int) {
           servers.PublishCatalog([&](Vantory::CatalogData& catalog) {
             AddGameBundles(servers, catalog, 1000, "loop");
             AskingTheMost(catalog);
           });
           servers.Sample.Server.SetFault("/loop", Fault::RedirectLoop);
         },
     .Outcome = DownloadFailed,
     .Counted = "/loop",
     .MostRequests = 1000 * (1 + EachFile) + Repeats,
     .MostTime = IsMeasured ? 60s : 240s},
    {.Name = "BundlesOnAnotherHost",
     .Cause =
         [](Servers& servers, Elsewhere& elsewhere, int) {
           servers.PublishCatalog([&](Vantory::CatalogData& catalog) {
             for (Vantory::CatalogBundle* bundle : AddGameBundles(servers, catalog, 200, "far")) {
               bundle->InternalId =
                   elsewhere.OtherHost.Url() + "/far/" + bundle->Name() + ".bundle";
             }
             AskingTheMost(catalog);
           });
         },
     .Outcome = DownloadFailed,
     .Counted = "/far/",
     .MostRequests = 200 * (1 + EachFile) + Repeats,
     .MostTime = IsMeasured ? 60s : 240s},
    // 63 MiB of U+0085, a control character that takes six once escaped.
    {.Name = "CatalogWhoseBundleLocationIsNextLines",
     .Cause =
         [](Servers& servers, Elsewhere&, int) {
           servers.PublishCatalog([](Vantory::CatalogData& catalog) {
             std::string nextLines;
             for (std::size_t i = 0; i < (std::size_t{63} << 20) / 2; ++i) nextLines += "\u0085";
             for (auto& bundle : catalog.Bundles) {
               if (bundle.Name() == "emblem") bundle.InternalId = nextLines;
             }
           });
         },
     .Outcome = UpdateFailed},
    {.Name = "CatalogWithAHugeKeyNewAtEachBoot",
     .Cause =
         [](Servers& servers, Elsewhere&, int boot) {
           servers.PublishCatalogText(CatalogWithKey(std::size_t{63} << 20, boot));
         },
     .Outcome = UpdateFailed,
     .HostileBoots = 2},
    // Or more than the disk has room for, where it has more.
    {.Name = "BundleStatingATebibyteWithAnEndlessBody",
     .Cause =
         [](Servers& servers, Elsewhere&, int) {
           const auto room = static_cast<std::int64_t>(fs::space(servers.Sample.Web).available);
           servers.PublishCatalog([&](Vantory::CatalogData& catalog) {
             for (auto& bundle : catalog.Bundles) {
               if (bundle.Name() == "game") bundle.Size = std::max(std::int64_t{1} << 40, room + 1);
             }
           });
           servers.Sample.Server.SetFault("game.bundle", Fault::NeverEnds);
         },
     .Outcome = DownloadFailed,
     .Counted = "game.bundle",
     .MostRequests = 0},
    // 80,000 bundles of one asset, 14 MB, which the server may send: the cached copy is used at
    // the next boot, which does not download the catalog again.
    {.Name = "CatalogOfManyBundlesKeptInTheCache",
     .Cause =
         [](Servers& servers, Elsewhere&, int boot) {
           if (boot == 0) MinimalBundles(80'000, true)(servers);
         },
     .Outcome = "ready",
     .Counted = "catalog_main.json",
     .MostRequests = 1,
     .HostileBoots = 2,
     .MostTime = IsMeasured ? 60s : 240s},
    // Many bundles behind a server that redirects each once, as a content network does, and is in
    // trouble once for each: however many files there are, each gets its redirect and its retry.
    {.Name = "ManyBundlesEachRedirectedAndRefusedOnce",
     .Cause =
         [](Servers& servers, Elsewhere&, int) {
           constexpr int Count = 300;
           servers.PublishCatalog([&](Vantory::CatalogData& catalog) {
             AddGameBundles(servers, catalog, Count, "busy");
             AskingTheMost(catalog);
           });
           for (int i = 0; i < Count; ++i) {
             const std::string file = "busy" + std::to_string(i) + ".bundle";
             servers.Sample.Server.SetFault("/" + file, Fault::ServerError, 1);
             servers.Sample.Server.SetFault(file, Fault::RedirectLoop, 1);
           }
         },
     .Outcome = "ready",
     .Counted = "/busy",
     .MostRequests = 300 * 3,
     .MostTime = IsMeasured ? 60s : 240s},
    // A thousand bundles on a flaky network, which cuts one transfer in eight half-way: each cut
    // one is asked for again, and the boot goes through.
    {.Name = "ThousandBundlesOfWhichAnEighthAreCutHalfWay",
     .Cause =
         [](Servers& servers, Elsewhere&, int) {
           constexpr int Count = 1000;
           servers.PublishCatalog([&](Vantory::CatalogData& catalog) {
             AddGameBundles(servers, catalog, Count, "flaky");
             AskingTheMost(catalog);
           });
           for (int i = 0; i < Count; i += 8) {
             servers.Sample.Server.SetFault("/flaky" + std::to_string(i) + ".bundle",
                                            Fault::CutShort, 1);
           }
         },
     .Outcome = "ready",
     .Counted = "/flaky",
     .MostRequests = 1000 + 125,
     .MostTime = IsMeasured ? 60s : 240s},
    // The game downloads the tide table in the background, as a bigger game would its levels.
    {.Name = "BackgroundDownloadRedirectedOnce",
     .Cause = [](Servers& servers, Elsewhere&,
                 int) { servers.Sample.Server.SetFault("tides.bundle", Fault::RedirectLoop, 1); },
     .Outcome = "ready",
     .Counted = "tides.bundle",
     .MostRequests = 2,
     .MostTime = 30s},
};

class WholeBootTest : public HostBooting, public testing::WithParamInterface<WholeBootHostility> {
 protected:
  Elsewhere elsewhere{servers};
};

TEST_P(WholeBootTest, EndsInTheDialogOrIsReadyWithinBoundsAndTheNextBootIsReady) {
  const WholeBootHostility& hostility = GetParam();
  // A boot may repeat requests again in each new window of time, which a slow build reaches.
  std::size_t laterWindows = 0;
  for (int boot = 0; boot < hostility.HostileBoots; ++boot) {
    hostility.Cause(servers, elsewhere, boot);
    const auto start = std::chrono::steady_clock::now();
    const HostRun hostile = Boot(hostility.MostTime);
    laterWindows += (std::chrono::steady_clock::now() - start) / Engine::RepeatedRequests::Window;
    EXPECT_EQ(hostile.Outcome, hostility.Outcome) << hostile.Output.substr(0, MostOutput);
    EXPECT_LT(hostile.Output.size(), MostOutput);
    EXPECT_TRUE(IsFreeOfControls(hostile.Output));
    if (IsMeasured) {
      EXPECT_LT(hostile.PeakMemoryKib, PeakMemoryKib) << boot;
    }
  }
  std::size_t requests = 0;
  for (const TestServer* server :
       {&servers.Sample.Server, &servers.Plain, &elsewhere.Ipv6, &elsewhere.OtherHost}) {
    requests += server->Requests(hostility.Counted).size();
  }
  EXPECT_LE(requests, hostility.MostRequests + laterWindows * Repeats);

  for (TestServer* server : {&servers.Sample.Server, &elsewhere.Ipv6}) server->ClearFaults();
  servers.Sample.Server.SetRoot(DeployedSample::Built("server-1"));
  const HostRun healthy = Boot(60s);
  EXPECT_EQ(healthy.Outcome, "ready") << healthy.Output.substr(0, MostOutput);
  if (IsMeasured) {
    EXPECT_LT(healthy.PeakMemoryKib, PeakMemoryKib);
  }
}

INSTANTIATE_TEST_SUITE_P(, WholeBootTest, testing::ValuesIn(WholeBootHostilities));

// However little address space is left for the threads that it starts and for what it draws, the
// boot ends, and no error of memory ends the process.
TEST_F(HostBooting, EndsInTheDialogOrIsReadyWhenThreadsCannotStart) {
  if (!IsMeasured) GTEST_SKIP() << "The address space cannot be capped so closely here.";
  for (rlim_t mebibytes = 256; mebibytes <= 448; mebibytes += 32) {
    fs::remove_all(servers.Sample.Data);
    const std::string outcome = Boot(20s, mebibytes << 20).Outcome;
    const bool isDialog = outcome.starts_with("Vantory.") || outcome.starts_with("LoadMetadata");
    EXPECT_TRUE(outcome == "ready" || isDialog) << mebibytes << " MiB: " << outcome;
  }
}

}  // namespace
