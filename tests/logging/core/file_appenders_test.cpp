/*
 * Checks the file appenders against real files in temporary folders: what is on disk after a
 * write, what a failure reports and how two writers of one file are kept apart. The flock defined
 * here stands in front of the system's, so that a test can make locking fail by setting lockError.
 */
#include "logging/core/file_appenders.h"

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "platform/base/errors.h"
#include "platform/base/scope_exit.h"
#include "support/temp_dir.h"

namespace {

// The error that every lock fails with, as on a file system without locks; 0 for none.
std::atomic<int> lockError = 0;

}  // namespace

// A definition in the program is found before the one in the C library, so the appenders' calls
// land here. With no error set they go on to the real function.
extern "C" int flock(int descriptor, int operation) noexcept {
  if (const int error = lockError) {
    errno = error;
    return -1;
  }
  // RTLD_NEXT skips this definition; a plain lookup would find it again and recurse without end.
  static const auto next = reinterpret_cast<int (*)(int, int)>(::dlsym(RTLD_NEXT, "flock"));
  return next(descriptor, operation);
}

namespace Corvay::Logging {
namespace {

namespace fs = std::filesystem;

void Write(ILogOutputHandler& handler, std::string_view line) {
  handler.OnLogMessage(LogLevel::Info, 1, line, {});
}

TEST(FileLogAppender, ReplacesTheFileAndLosesNoLineToAKill) {
  const Testing::TempDir folder;
  Base::ReplaceFile(folder / "log/game.txt", "the long log of an earlier run\n");
  const auto logAndDie = [&] {
    fs::current_path(folder.Path());
    FileLogAppender appender("game");
    Write(appender, "one");
    Write(appender, "二");
    // The kill runs no destructors and flushes no buffers, so a line survives only if it reached
    // the file when it was written. EXPECT_EXIT runs this in a child process, which also keeps the
    // change of folder out of the other tests.
    std::raise(SIGKILL);
  };
  EXPECT_EXIT(logAndDie(), testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(Base::ReadFile(folder / "log/game.txt"), "one\n二\n");
}

TEST(FileLogAppender, WritesControlCharactersEscapedButKeepsLineBreaks) {
  const Testing::TempDir folder;
  {
    // The inner scope closes the appender before the file is read.
    FileLogAppender appender(folder.Path(), "game");
    Write(appender, "key \x1b[2J\r\x07 trace\n\tat");
  }
  EXPECT_EQ(Base::ReadFile(folder / "game.txt"), "key \\x1B[2J\\x0D\\x07 trace\n\tat\n");
}

TEST(FileLogAppender, NamesThePathThatFailed) {
  const Testing::TempDir folder;
  const auto failsAt = [](const fs::path& path) {
    return testing::ThrowsMessage<Base::IoError>(testing::HasSubstr(path.string()));
  };
  Base::ReplaceFile(folder / "file", "");
  EXPECT_THAT([&] { FileLogAppender(folder / "file/log", "game"); }, failsAt(folder / "file/log"));

  // /dev/full can be opened but refuses all writes, so the error comes from Write and not from the
  // constructor.
  fs::create_symlink("/dev/full", folder / "full.txt");
  FileLogAppender full(folder.Path(), "full");
  EXPECT_THAT([&] { Write(full, "line"); }, failsAt(folder / "full.txt"));
}

TEST(FileLogAppender, RefusesAFileThatAnotherIsWriting) {
  const Testing::TempDir folder;
  FileLogAppender first(folder.Path(), "game");
  Write(first, "one");
  EXPECT_THAT(
      [&] { FileLogAppender(folder.Path(), "game"); },
      testing::ThrowsMessage<Base::IoError>(testing::HasSubstr((folder / "game.txt").string())));
  // The refused appender must not have emptied the file on its way, so "one" is still there.
  Write(first, "two");
  EXPECT_EQ(Base::ReadFile(folder / "game.txt"), "one\ntwo\n");
}

TEST(FileLogAppender, WritesOnAFileSystemWithoutLocks) {
  const Testing::TempDir folder;
  // Runs even when an appender throws, so that later tests get working locks.
  const Base::ScopeExit restoreLocks([] { lockError = 0; });
  for (const int error : {ENOLCK, EOPNOTSUPP}) {
    lockError = error;
    FileLogAppender appender(folder.Path(), "game");
    Write(appender, "line");
    EXPECT_EQ(Base::ReadFile(folder / "game.txt"), "line\n") << error;
  }
}

TEST(TimestampedFileLogAppender, RefusesASecondFileOfTheSameSecond) {
  const Testing::TempDir folder;
  // Two tries at most: the second cannot cross a change of second as well.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const TimestampedFileLogAppender first(folder.Path(), std::to_string(attempt));
    try {
      const TimestampedFileLogAppender second(folder.Path(), std::to_string(attempt));
    } catch (const Base::IoError& error) {
      // The second appender was refused, so the folder holds a single file.
      const fs::path path = fs::directory_iterator(folder.Path())->path();
      EXPECT_THAT(error.what(), testing::HasSubstr(path.string()));
      return;
    }
    // The clock moved on between the two, so both were made. The folder is emptied to leave one
    // file for the next try.
    fs::remove_all(folder.Path());
    fs::create_directories(folder.Path());
  }
  ADD_FAILURE() << "Two appenders of one second wrote apart.";
}

TEST(TimestampedFileLogAppender, NamesItsFileAfterTheLocalTime) {
  // The sign in TZ is reversed, so this is 5:30 ahead of UTC, and a name in UTC would not pass.
  setenv("TZ", "TEST-5:30", 1);
  tzset();
  const auto nameForNow = [] {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char name[64];
    return std::string(
        name, std::strftime(name, sizeof name, "game_%y_%m_%d-%H_%M_%S.txt", std::localtime(&now)));
  };
  const Testing::TempDir folder;
  const std::string before = nameForNow();
  const TimestampedFileLogAppender appender(folder / "a/b", "game");
  const std::string name = fs::directory_iterator(folder / "a/b")->path().filename();
  // The fields have fixed widths and run from year to second, so comparing the names as text
  // compares the times, and a second may pass in between.
  EXPECT_GE(name, before);
  EXPECT_LE(name, nameForNow());
}

}  // namespace
}  // namespace Corvay::Logging
