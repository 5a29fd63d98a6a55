// Writing a log line and filtering one out, against spdlog.

#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <string_view>

#include "comparison.h"
#include "logging/core/formatters.h"
#include "logging/core/log_category.h"
#include "logging/core/logger.h"

namespace {

using namespace Corvay::Logging;

// Times a line that is written and a line that the level filters out, each for our logger and for
// spdlog. Both loggers format into an end that discards the result, so no output is timed, and
// both are set to the info level, which lets Info through and stops Debug.
constexpr std::string_view Text = "The bundle of the second level was loaded from the cache";

class DiscardingHandler final : public ILogOutputHandler {
  void OnLogMessage(LogLevel, Category, std::string_view line, Context) override {
    // Makes the line count as used, so that the compiler cannot drop the work of building it.
    benchmark::DoNotOptimize(line.data());
  }
};

// Unlike spdlog's null sink, it builds the line before it drops it.
class DiscardingSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  void sink_it_(const spdlog::details::log_msg& message) override {
    // The formatter appends, so the old line must go first. Clearing keeps the capacity, which
    // spares an allocation for each line.
    _line.clear();
    formatter_->format(message, _line);
    benchmark::DoNotOptimize(_line.data());
  }
  void flush_() override {}

  spdlog::memory_buf_t _line;
};

}  // namespace

int main() {
  const std::shared_ptr<ILogger> ours = std::make_shared<Logger>();
  ours->AddFormatter(std::make_shared<TimestampFormatter>())
      .AddFormatter(std::make_shared<LogLevelFormatter>())
      .AddFormatter(std::make_shared<CategoryFormatter>())
      .AddOutputHandler(std::make_shared<DiscardingHandler>())
      .SetLogLevel(LogLevel::Info);

  spdlog::logger peer("Assets", std::make_shared<DiscardingSink>());
  // %e gives three digits of milliseconds, so ".0%e" writes four digits after the point, as in
  // 12:34:56.0789. The empty last argument leaves out the line ending.
  peer.set_formatter(std::make_unique<spdlog::pattern_formatter>(
      "[%T.0%e] [%l] [%n] %v", spdlog::pattern_time_type::local, ""));
  peer.set_level(spdlog::level::info);

  Bench::Compare(
      "log-line",
      [&](benchmark::State& state) {
        for (auto _ : state) ours->Info(Marlo::LogCategory::Assets, Text);
      },
      [&](benchmark::State& state) {
        for (auto _ : state) peer.info(Text);
      });

  Bench::Compare(
      "log-filtered",
      [&](benchmark::State& state) {
        for (auto _ : state) ours->Debug(Marlo::LogCategory::Assets, Text);
      },
      // As spdlog's users guard a line that is usually filtered out.
      [&](benchmark::State& state) {
        for (auto _ : state) {
          if (peer.should_log(spdlog::level::debug)) peer.debug(Text);
        }
      });
}
