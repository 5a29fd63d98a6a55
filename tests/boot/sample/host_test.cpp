// Runs the sample in the real host program, one process for each start.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "deployed_sample.h"
#include "platform/base/files.h"
#include "platform/engine/object.h"
#include "support/test_content.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using Testing::Fault;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::TestServer;

struct Ending {
  int ExitCode;
  std::string Output;
};

// Matches an Ending field by field: exit code 0, and output that ends with the ready line of that
// release.
auto IsReady(int release) {
  return FieldsAre(0, EndsWith("sample game " + std::to_string(release) + " ready\n"));
}

class HostTest : public testing::Test {
 protected:
  pid_t Start(const std::vector<std::string>& more = {}) {
    std::vector<std::string> words = TIDEWELL_HOST_COMMAND;
    words.insert(words.end(), {"--headless", "--app", sample.App, "--data", sample.Data});
    words.insert(words.end(), more.begin(), more.end());
    // These point into the strings of words, which must therefore be complete by now and outlive
    // the spawn.
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncates the file, so Finish reads the output of the latest start alone. Standard error is
    // not redirected.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t host = -1;
    const int error =
        posix_spawnp(&host, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::system_error(error, std::generic_category());
    return host;
  }

  Ending Finish(pid_t host) {
    int status = 0;
    // Waiting before reading makes the output complete, and reaps the process. A host ended by a
    // signal has no exit code and gives -1.
    waitpid(host, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Base::ReadFile(output)};
  }

  Ending Run(const std::vector<std::string>& more = {}) { return Finish(Start(more)); }

  DeployedSample sample;
  std::filesystem::path output = sample.Folder / "output";
};

TEST_F(HostTest, FetchesEachBundleOnceAndOfANewReleaseOnlyWhatChanged) {
  const auto screenshot = sample.Folder / "last.png";
  const Ending first = Run({"--screenshot", screenshot});
  EXPECT_THAT(first, IsReady(1));
  EXPECT_THAT(first.Output, testing::StartsWith("正在初始化……\n"));
  EXPECT_THAT(sample.TakeBundleRequests(),
              testing::IsSupersetOf({"emblem", "game", "libraries", "metadata", "scene", "tides"}));
  EXPECT_THAT(
      Base::ReadFile(sample.Data / "log/sample.txt"),
      testing::AllOf(HasSubstr("Assembly-Lumen: Starting release 1"), HasSubstr("Frame rate: ")));
  EXPECT_EQ(Engine::Texture::FromPng("", Base::ReadFile(screenshot))->Height(), 960);

  EXPECT_THAT(Run(), IsReady(1));
  EXPECT_THAT(sample.TakeBundleRequests(), IsEmpty());

  sample.Server.SetRoot(DeployedSample::Built("server-2"));
  EXPECT_THAT(Run(), IsReady(2));
  // Exact, unlike the check of the first run: the other bundles must come from the data folder,
  // and a second request for either of these would add a name and fail.
  EXPECT_THAT(sample.TakeBundleRequests(), ElementsAre("emblem", "game"));
}

TEST_F(HostTest, PressesTheButtonOnlyAsOftenAsItMay) {
  const std::string dialog = "Vantory.CheckForCatalogUpdates Failed! Status = Failed\n";
  // Two faults against two retries: the first attempt and the first retry fail, and the second
  // retry gets the hash file.
  sample.Server.SetFault(".hash", Fault::ServerError, 2);
  EXPECT_THAT(Run({"--retries", "2"}), IsReady(1));

  const TestServer untrusted(sample.Web, TestServer::Scheme::UntrustedHttps);
  for (const std::string& url : {TestServer::DeadUrl(), untrusted.Url()}) {
    sample.PointAt(url);
    // One retry makes two failed attempts, so the output ends with the dialog's text twice.
    EXPECT_THAT(Run({"--retries", "1"}), FieldsAre(1, EndsWith(dialog + dialog))) << url;
  }
  sample.PointAt(sample.Server.Url());
  EXPECT_THAT(Run(), IsReady(1));

  // Arguments that the host cannot use end it with 2, which tells them from the 1 of a failed
  // boot.
  EXPECT_EQ(Run({"--retries", "-1"}).ExitCode, 2);
  EXPECT_EQ(Run({"--app", sample.Folder / "nowhere"}).ExitCode, 2);
}

TEST_F(HostTest, AGameWhoseOwnContentFailsSaysSoAndQuitsWithoutBeingReady) {
  for (const auto& [file, fault] :
       {std::pair("emblem.bundle", Fault::NotFound), std::pair("tides.bundle", Fault::Stalls)}) {
    sample.Server.SetFault(file, fault);
    EXPECT_THAT(Run(), FieldsAre(1, testing::Not(HasSubstr("ready"))));
    EXPECT_THAT(Base::ReadFile(sample.Data / "log/sample.txt"), HasSubstr(file));
    // Without this, the fault on the emblem would last into the round for the tides.
    sample.Server.ClearFaults();
  }
}

TEST_F(HostTest, StartsAfterKillsAndAfterDamageToEveryStoredFile) {
  for (const char* file : {"catalog_main.json", "libraries.bundle", "emblem.bundle"}) {
    sample.Server.SetFault(file, Fault::Stalls);
    // Drops the requests of earlier rounds, so that the wait below ends on one made by this host.
    // As the file stalls, the kill then lands while it is still being fetched.
    sample.Server.ClearRequests();
    const pid_t host = Start();
    while (sample.Server.Requests(file).empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(host, SIGKILL);
    Finish(host);
    sample.Server.ClearFaults();
  }
  EXPECT_THAT(Run(), IsReady(1));
  EXPECT_THAT(sample.BadCacheFiles(), IsEmpty());

  for (const std::string& file : Testing::FilesIn(sample.Data)) {
    std::string bytes = Base::ReadFile(sample.Data / file);
    // Flips the lowest bit of the middle byte, such as byte 50 of 101, so the size stays right and
    // only a check of the contents can notice. An empty file would make this throw.
    bytes.at(bytes.size() / 2) ^= 1;
    Base::ReplaceFile(sample.Data / file, bytes);
  }
  EXPECT_THAT(Run(), IsReady(1));
  // Holds only if each damaged bundle was replaced or removed, since its bytes no longer match
  // either release.
  EXPECT_THAT(sample.BadCacheFiles(), IsEmpty());
}

}  // namespace
