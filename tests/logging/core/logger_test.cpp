/*
 * Sends messages through a logger and compares the exact lines that arrive at recording handlers,
 * in a file or on the console. The fixture gives each LoggerTest case a new logger with one
 * recorder already attached, while the Logger and MarloLog cases configure the shared logger
 * behind MarloLog. Handlers here also throw, log again or destroy the logger in the middle of a
 * call, so the tests fix what a dispatch must survive as well as what it writes.
 */
#include "logging/core/logger.h"

#include <gmock/gmock.h>

#include <functional>
#include <thread>
#include <vector>

#include "logging/core/file_appenders.h"
#include "logging/core/formatters.h"
#include "logging/core/log_core_utils.h"
#include "logging/core/log_factory.h"
#include "logging/core/marlo_log.h"
#include "logging/core/ombra_extensions.h"
#include "platform/base/errors.h"
#include "support/allocations.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace Corvay::Logging {
namespace {

using Marlo::MarloLog;
using testing::ElementsAre;
using enum Marlo::LogCategory;

// Records the lines it is handed. The base is a parameter so that one recorder can stand in as a
// plain or as a chunked handler.
template <class Interface = ILogOutputHandler>
struct Lines : Interface {
  void OnLogMessage(LogLevel, Category, std::string_view line, Context) override {
    // The hook runs before the line is stored, so a hook that throws leaves no trace of the line,
    // and one that changes the logger does so while the view is still needed.
    if (BeforeEach) BeforeEach();
    All.emplace_back(line);
  }

  std::function<void()> BeforeEach;
  std::vector<std::string> All;
};

struct Actor {
  virtual ~Actor() = default;
};
// Passed below through a pointer to Actor as well, where the expected "Hero: " shows that the
// dynamic type gives the name.
struct Hero : Actor {};

class LoggerTest : public testing::Test {
 protected:
  LoggerTest() { logger->AddOutputHandler(lines); }

  std::shared_ptr<ILogger> logger = std::make_shared<Logger>();
  std::shared_ptr<Lines<>> lines = std::make_shared<Lines<>>();
};

TEST_F(LoggerTest, FiltersByMaskThenByThreshold) {
  logger->SetLogCategories(Base::Raw(Assets | Audio | Boot));
  logger->SetLogLevel(LogLevel::Warn);
  logger->SetCategorySpecificLogLevel(Audio, LogLevel::Debug);
  logger->SetCategorySpecificLogLevel(Base::Raw(Boot), LogLevel::Exception);
  // A category passes if it shares a bit with the mask: Assets | Ui gets through on Assets alone,
  // while None shares no bit and fails even at Super. Boot's own threshold of Exception replaces
  // the general Warn, which stops Error there.
  const std::tuple<LogLevel, Marlo::LogCategory, bool> cases[] = {
      {LogLevel::Info, Assets, false}, {LogLevel::Warn, Assets, true},
      {LogLevel::Debug, Audio, true},  {LogLevel::Error, Boot, false},
      {LogLevel::Super, Boot, true},   {LogLevel::Super, Ui, false},
      {LogLevel::Super, None, false},  {LogLevel::Warn, Assets | Ui, true},
  };
  // The call of each level tests what it can before Log, and must come to the same.
  const auto byName = [&](LogLevel level, Category category) {
    if (level == LogLevel::Debug) logger->Debug(category, "text");
    if (level == LogLevel::Info) logger->Info(category, "text");
    if (level == LogLevel::Warn) logger->Warn(category, "text");
    if (level == LogLevel::Error) logger->Error(category, "text");
    if (level == LogLevel::Super) logger->Super(category, "text");
  };
  const auto check = [&](LogLevel level, Marlo::LogCategory category, bool passes) {
    for (const bool named : {false, true}) {
      // Without this, a line from the pass before would count as a success for a message that was
      // dropped.
      lines->All.clear();
      named ? byName(level, category) : logger->Log(level, category, "text");
      EXPECT_EQ(!lines->All.empty(), passes) << Base::Format("{0} {1} {2}", level, category, named);
    }
  };
  for (const auto& [level, category, passes] : cases) check(level, category, passes);

  // With its own level gone, Audio falls back to the general threshold of Warn, so Debug no longer
  // passes.
  logger->UnsetCategorySpecificLogLevel(Audio);
  check(LogLevel::Debug, Audio, false);
  logger->SetLogLevel(LogLevel::Info);
  check(LogLevel::Info, Assets, true);
  // The new mask replaces the old one and adds nothing to it, so Assets is shut out.
  logger->SetLogCategories(Base::Raw(Audio));
  check(LogLevel::Error, Assets, false);
}

TEST_F(LoggerTest, BuildsTheLineInOrderOfPriority) {
  enum class Other { Unnamed = 32 };
  const auto category = std::make_shared<CategoryFormatter>();
  // Added as category, type, level but expected as type, level, category: the priority decides,
  // not the order of adding.
  logger->AddFormatter(category)
      .AddFormatter(std::make_shared<TypeFormatter>(50))
      .AddFormatter(std::make_shared<LogLevelFormatter>());
  const Hero hero;
  logger->Warn(Assets, "hello", static_cast<const Actor*>(&hero));
  // A level or category without a name is written as its number, and a null context gives no type
  // prefix.
  logger->Log(LogLevel{7}, Other::Unnamed, 42, static_cast<const Actor*>(nullptr));
  logger->Info(Assets | Audio, true);
  logger->RemoveFormatter(category);
  logger->Exception(Boot, Base::IoError("full"));
  EXPECT_THAT(lines->All,
              ElementsAre("Hero: [Warn] [Assets] hello", "[7] [32] 42",
                          "[Info] [Assets, Audio] True", "[Exception] Base.IoError: full"));
}

TEST_F(LoggerTest, CutsLinesBetweenCharactersForChunkedHandlersOnly) {
  const auto pieces = std::make_shared<Lines<IChunkedLogOutputHandler>>();
  logger->AddOutputHandler(pieces);
  // The length counts code points, not bytes or UTF-16 units: "a正😀é" at length 2 splits after 正,
  // and 😀é still fits in one piece. An empty line yields no piece at all, though the plain handler
  // still gets it, and a length of zero or less turns cutting off.
  const std::tuple<int, std::string, std::vector<std::string>> cases[] = {
      {2, "abcde", {"ab", "cd", "e"}},
      {2, "a正😀é", {"a正", "😀é"}},
      {2, "", {}},
      {0, "abc", {"abc"}},
      {-1, "abc", {"abc"}},
  };
  for (const auto& [length, line, expected] : cases) {
    logger->SetMaxLogLength(length);
    logger->Info(Ui, line);
    // Taking the pieces out also empties the recorder for the next case.
    EXPECT_EQ(std::exchange(pieces->All, {}), expected);
    EXPECT_EQ(lines->All.back(), line);
  }
}

TEST_F(LoggerTest, KeepsTheLineWhenAHandlerLogsAndDestroysTheLogger) {
  const auto pieces = std::make_shared<Lines<IChunkedLogOutputHandler>>();
  logger->AddOutputHandler(pieces).SetMaxLogLength(3);
  lines->BeforeEach = [&] {
    // The handler must go first, or the nested message would come back to this hook without end.
    // "in" therefore reaches the chunked handler alone, ahead of the pieces "out" and "er" of the
    // message still under way.
    logger->RemoveOutputHandler(lines);
    logger->Info(Ui, "in");
    // The outer call has yet to store "outer" and to serve the second handler, so both the text
    // and the list of handlers must outlive the logger.
    logger.reset();
  };
  logger->Info(Ui, "outer");
  EXPECT_THAT(lines->All, ElementsAre("outer"));
  EXPECT_THAT(pieces->All, ElementsAre("in", "out", "er"));
}

TEST_F(LoggerTest, PassesErrorsToTheCallerAndCarriesOn) {
  const char* const missing = nullptr;
  // None is filtered out before the message is looked at, so the null text does no harm here but
  // throws under Ui.
  logger->Info(None, missing);
  EXPECT_THROW(logger->Info(Ui, missing), Base::NullReferenceError);
  lines->BeforeEach = [] { throw Base::IoError("full"); };
  EXPECT_THROW(logger->Info(Ui, "lost"), Base::IoError);
  lines->BeforeEach = nullptr;
  logger->Info(Ui, "next");
  EXPECT_THAT(lines->All, ElementsAre("next"));
}

TEST(Logger, AllocatesNothingOnTheOwningThread) {
  const Testing::TempDir folder;
  ILogger& logger = MarloLog::Logger();
  logger.AddFormatter(std::make_shared<TimestampFormatter>())
      .AddOutputHandler(std::make_shared<FileLogAppender>(folder.Path(), "game"))
      .SetLogLevel(LogLevel::Info);
  const Hero hero;
  const auto log = [&] {
    logger.Info(Notifications | Localization, "A text too long for a small string", &hero);
    logger.Debug(Ui, hero);
  };
  // The first run stays out of the count, which leaves room for buffers to grow once; the second
  // must make do with them.
  log();
  EXPECT_EQ(Testing::CountAllocations(log), 0u);
}

TEST(Logger, WritesWholeLinesFromSeveralThreads) {
  const Testing::TempDir folder;
  MarloLog::Logger()
      .AddFormatter(std::make_shared<TimestampFormatter>())
      .AddOutputHandler(std::make_shared<FileLogAppender>(folder.Path(), "game"));
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([hero = Hero()] {
      for (int line = 0; line < 100; ++line) MarloLog::Super(Pvp, "hit", &hero);
    });
  }
  // Four threads of 100 lines make the 400 that the pattern demands. It has to match the whole
  // file, so a single torn or interleaved line fails the test.
  for (std::thread& thread : threads) thread.join();
  EXPECT_THAT(Base::ReadFile(folder / "game.txt"),
              testing::MatchesRegex(R"((\[[0-9:.]{13}\] \[Super\] \[Pvp\] Hero: hit)"
                                    "\n){400}"));
}

TEST(MarloLog, ConfiguresTheRegisteredLoggerAndOutlastsAReset) {
  const auto lines = std::make_shared<Lines<>>();
  LogFactory::GetLogger("MarloLog")->AddOutputHandler(lines);
  MarloLog::SetLevel(LogLevel::Error);
  MarloLog::SetLevel(Assets, LogLevel::Debug);
  // The factory hands out a new logger at the default Debug level after this, while MarloLog keeps
  // the one it had, with its Error level and the recorder.
  LogFactory::ResetLogger("MarloLog");
  EXPECT_EQ(LogFactory::GetLogger("MarloLog")->LogLevel(), LogLevel::Debug);
  EXPECT_EQ(MarloLog::GetLevel(), LogLevel::Error);

  MarloLog::Logger().Debug(Assets, "kept");
  MarloLog::UnsetLevel(Assets);
  MarloLog::Logger().Debug(Assets, "below the threshold");
  MarloLog::Super(External, "kept");
  MarloLog::SetCategories(None);
  MarloLog::Super(External, "masked");
  EXPECT_THAT(lines->All, ElementsAre("[Debug] [Assets] kept", "[Super] [External] kept"));
}

TEST(TimestampFormatter, PadsTheMillisecondsToFourDigits) {
  std::string text;
  TimestampFormatter::AppendTimestamp(text,
                                      {.Hour = 8, .Minute = 3, .Second = 4, .Millisecond = 7});
  // The second stamp is appended after the first, and each ends in a space. Milliseconds have
  // three digits at most, so the fourth is always a leading zero.
  TimestampFormatter::AppendTimestamp(text,
                                      {.Hour = 23, .Minute = 59, .Second = 58, .Millisecond = 987});
  EXPECT_EQ(text, "[08:03:04.0007] [23:59:58.0987] ");
}

TEST(LogCoreUtils, WritesOneToTenDigits) {
  std::string text;
  // Zero must still give one digit, 10 must keep its last zero, and 4294967295 is the largest
  // 32-bit value.
  for (std::uint32_t value : {0u, 10u, 4294967295u}) {
    LogCoreUtils::StringBuilderNoGCAppendUint(text += ' ', value);
  }
  EXPECT_EQ(text, " 0 10 4294967295");
}

TEST(ToOmbraLogLevel, MapsEveryLevelAndReportsAnUnknownOne) {
  const Testing::ConsoleCapture console;
  std::vector<Engine::LogType> types;
  // Level 6 is one past the last known level: it falls back to Log and leaves one error on the
  // console.
  for (int level = 0; level <= 6; ++level) {
    types.push_back(Extensions::ToOmbraLogLevel(LogLevel{level}));
  }
  using enum Engine::LogType;
  EXPECT_THAT(types, ElementsAre(Log, Log, Warning, Error, Error, Exception, Log));
  EXPECT_THAT(console.Messages(Error),
              ElementsAre("Unknown LogLevel added, can't convert to Ombra level: 6"));
}

}  // namespace
}  // namespace Corvay::Logging
