// The sample's log-service provider. It sends what any module logs through VellLog to MarloLog,
// and from there to the engine's console and to log/sample.txt in the data folder. What the engine
// itself writes to the console, such as an error that a component threw, goes to the file too.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "logging/api/message_format_validator.h"
#include "logging/api/provider.h"
#include "logging/core/file_appenders.h"
#include "logging/core/formatters.h"
#include "logging/core/marlo_log.h"
#include "logging/core/ombra_extensions.h"
#include "platform/base/errors.h"
#include "platform/base/scope_exit.h"
#include "platform/engine/application.h"
#include "platform/reflection/describe.h"

namespace Sample {
namespace {

namespace Api = Vell::Logging::Api;
namespace Core = Corvay::Logging;
using Marlo::LogCategory;
using Marlo::MarloLog;

Core::LogLevel ToCoreLevel(Api::Level level) {
  switch (level) {
    case Api::Level::Info:
      return Core::LogLevel::Info;
    case Api::Level::Warn:
      return Core::LogLevel::Warn;
    case Api::Level::Error:
      return Core::LogLevel::Error;
    default:
      return Core::LogLevel::Debug;
  }
}

// Whether this thread is writing a line of the logger's to the console, which is in the file
// already.
thread_local bool isLogging = false;

class ConsoleHandler final : public Core::ILogOutputHandler {
 public:
  void OnLogMessage(Core::LogLevel level, Core::Category, std::string_view line,
                    Core::Context) override {
    isLogging = true;
    const Base::ScopeExit done([] { isLogging = false; });
    Engine::Console::Write(Core::Extensions::ToOmbraLogLevel(level), line);
  }
};

// Lets the console go on writing where it did, and copies the engine's own lines into the file.
void CopyConsoleTo(std::shared_ptr<Core::FileLogAppender> file) {
  auto previous = std::make_shared<Engine::Console::Output>(Engine::Console::SetOutput(nullptr));
  Engine::Console::SetOutput([previous, file](Engine::LogType type, std::string_view message) {
    if (*previous) (*previous)(type, message);
    if (isLogging) return;
    std::string line;
    Core::TimestampFormatter::AppendTimestamp(line, Base::LocalTime::Now());
    line.append(Base::ToText(type)).append(": ").append(message);
    file->OnLogMessage(Core::LogLevel::Exception, LogCategory::System, line, {});
  });
}

// A message whose arguments are filled in only if it passes the logger's filters.
struct PendingText {
  std::string ToString() const {
    thread_local Vell::Logging::Support::MessageFormatValidator templates;
    std::string text(Prefix);
    if (Args.empty()) return text.append(Message);
    Base::AppendFormat(text, templates.Get(Message), Args);
    return text;
  }

  std::string_view Prefix;
  std::string_view Message;
  Base::FormatArgs Args;
};

class MarloLogger final : public Api::ILogger {
 public:
  MarloLogger(LogCategory category, std::string_view source)
      : _category(category), _prefix(source.empty() ? "" : std::string(source) + ": ") {}

  void Log(Api::Level level, std::string_view message, Base::FormatArgs args) override {
    MarloLog::Logger().Log(ToCoreLevel(level), _category, PendingText{_prefix, message, args});
  }

  void LogException(const std::exception& e, std::string_view message) override {
    Error("{Message} ({Exception})", message, Core::ExceptionDescription{e});
  }

 private:
  LogCategory _category;
  std::string _prefix;
};

// Whatever comes without a LogCategory is logged as Gameplay, behind the name of its source.
class MarloLoggerFactory final : public Api::ILoggerFactory {
 public:
  Api::ILogger& GetLogger(std::string_view name) override {
    return LoggerFor(LogCategory::Gameplay, name);
  }

  Api::ILogger& GetLogger(const Reflection::Type& type) override { return GetLogger(type.Name()); }

  Api::ILogger& GetLogger(Base::FormatArg category) override {
    if (const auto* known = category.As<LogCategory>()) return LoggerFor(*known, {});
    std::string name;
    category.AppendTo(name);
    return GetLogger(name);
  }

 private:
  Api::ILogger& LoggerFor(LogCategory category, std::string_view source) {
    const std::lock_guard lock(_mutex);
    return _loggers.try_emplace({category, std::string(source)}, category, source).first->second;
  }

  std::mutex _mutex;
  std::map<std::pair<LogCategory, std::string>, MarloLogger> _loggers;
};

}  // namespace

class LogServiceProvider final : public Api::ILogServiceProvider {
 public:
  LogServiceProvider() {
    Core::ILogger& logger = MarloLog::Logger();
    logger.AddFormatter(std::make_shared<Core::TimestampFormatter>())
        .AddOutputHandler(std::make_shared<ConsoleHandler>());
    try {
      const auto folder = Engine::Application::PersistentDataPath() / "log";
      const auto file = std::make_shared<Core::FileLogAppender>(folder, "sample");
      logger.AddOutputHandler(file);
      CopyConsoleTo(file);
    } catch (const Base::IoError& error) {
      // Left to escape, this would make every log call of the game fail.
      logger.Exception(LogCategory::System, error);
    }
  }

  Api::ILoggerFactory& LoggerFactory() override { return _factory; }

 private:
  MarloLoggerFactory _factory;
};

TIDEWELL_DESCRIBE(LogServiceProvider).Implements<Api::ILogServiceProvider>();
TIDEWELL_ASSEMBLY_ATTRIBUTE(
    Api::ExplicitLogServiceProviderAttribute(Reflection::TypeOf<LogServiceProvider>()));

}  // namespace Sample
