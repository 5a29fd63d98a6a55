#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "logging/core/log_values.h"

namespace Corvay::Logging {

// Writes one part of the beginning of a line.
class ILogFormatter {
 public:
  virtual ~ILogFormatter() = default;

  // Lower values run first.
  virtual int Priority() const = 0;

  // Appends to `message`, the line so far.
  virtual void Format(std::string_view logLevel, std::string_view logCategory, std::string& message,
                      Context context) = 0;
};

class ILogOutputHandler {
 public:
  virtual ~ILogOutputHandler() = default;

  // Takes one finished line, which is valid during the call.
  virtual void OnLogMessage(LogLevel logLevel, Category logCategory,
                            std::string_view formattedMessage, Context context) = 0;
};

// A handler that takes each line in pieces of at most MaxLogLength characters, and so gets nothing
// of an empty line.
class IChunkedLogOutputHandler : public ILogOutputHandler {};

// Filters messages, turns them into lines and hands those to its output handlers.
class ILogger {
 public:
  virtual ~ILogger() = default;

  // The lowest level that is logged, for categories without a level of their own.
  virtual Logging::LogLevel LogLevel() const = 0;
  virtual void SetLogLevel(Logging::LogLevel logLevel) = 0;

  // A category is logged when its value shares a bit with this mask.
  virtual std::int32_t LogCategories() const = 0;
  virtual void SetLogCategories(std::int32_t mask) = 0;

  // The characters in a piece for a chunked handler. Below 1, lines are not cut.
  virtual int MaxLogLength() const = 0;
  virtual void SetMaxLogLength(int length) = 0;

  // What is added twice runs twice, and removing takes out the first of them. Adding none raises
  // std::invalid_argument.
  virtual ILogger& AddFormatter(std::shared_ptr<ILogFormatter> formatter) = 0;
  virtual void RemoveFormatter(const std::shared_ptr<ILogFormatter>& formatter) = 0;
  virtual ILogger& AddOutputHandler(std::shared_ptr<ILogOutputHandler> outputHandler) = 0;
  virtual void RemoveOutputHandler(const std::shared_ptr<ILogOutputHandler>& outputHandler) = 0;

  // Only the category's value counts, not its type.
  virtual void SetCategorySpecificLogLevel(Category category, Logging::LogLevel logLevel) = 0;
  virtual void UnsetCategorySpecificLogLevel(Category category) = 0;

  // An error from a formatter or a handler ends the call and reaches the caller.
  virtual void Log(Logging::LogLevel level, Category category, const Message& message,
                   const Context& context = {}) = 0;

  // These test first, without a call, what Log would certainly filter out, and refer to the
  // message and the context only for a line that may pass.
  template <class T>
  void Debug(Category category, const T& message) {
    LogUnlessFiltered(Logging::LogLevel::Debug, category, message, nullptr);
  }
  void Debug(Category category, const Message& message, const Context& context) {
    LogUnlessFiltered(Logging::LogLevel::Debug, category, message, context);
  }
  template <class T>
  void Info(Category category, const T& message) {
    LogUnlessFiltered(Logging::LogLevel::Info, category, message, nullptr);
  }
  void Info(Category category, const Message& message, const Context& context) {
    LogUnlessFiltered(Logging::LogLevel::Info, category, message, context);
  }
  template <class T>
  void Warn(Category category, const T& message) {
    LogUnlessFiltered(Logging::LogLevel::Warn, category, message, nullptr);
  }
  void Warn(Category category, const Message& message, const Context& context) {
    LogUnlessFiltered(Logging::LogLevel::Warn, category, message, context);
  }
  template <class T>
  void Error(Category category, const T& message) {
    LogUnlessFiltered(Logging::LogLevel::Error, category, message, nullptr);
  }
  void Error(Category category, const Message& message, const Context& context) {
    LogUnlessFiltered(Logging::LogLevel::Error, category, message, context);
  }
  template <class T>
  void Super(Category category, const T& message) {
    LogUnlessFiltered(Logging::LogLevel::Super, category, message, nullptr);
  }
  void Super(Category category, const Message& message, const Context& context) {
    LogUnlessFiltered(Logging::LogLevel::Super, category, message, context);
  }

  // Logs the exception's type and message.
  void Exception(Category category, const std::exception& exception, const Context& context = {}) {
    LogUnlessFiltered(Logging::LogLevel::Exception, category, ExceptionDescription{exception},
                      context);
  }

 protected:
  // What an implementation lets through at the most, for the test before the call: only
  // categories that share a bit with the mask, and, Super aside, no level below the lowest. An
  // implementation keeps them no narrower than its own filter; by default they let all through.
  void SetPassable(std::int32_t categories, Logging::LogLevel lowestLevel) {
    for (int level = 0; level < LevelCount; ++level) {
      const bool passes = level >= static_cast<int>(lowestLevel) ||
                          level == static_cast<int>(Logging::LogLevel::Super);
      _passableByLevel[level] = passes ? categories : 0;
    }
  }

 private:
  static constexpr int LevelCount = static_cast<int>(Logging::LogLevel::Exception) + 1;

  // One test for both, since the level of each caller is known where it is compiled.
  template <class T, class C>
  void LogUnlessFiltered(Logging::LogLevel level, Category category, const T& message,
                         const C& context) {
    // A line that passes costs far more than a jump, so the code is laid out for those that do not.
    if ((category.Value() & _passableByLevel[static_cast<int>(level)]) == 0) [[likely]]
      return;
    Log(level, category, Message(message), Context(context));
  }

  // For each level, the categories that may pass at it: none below the lowest level.
  std::int32_t _passableByLevel[LevelCount] = {-1, -1, -1, -1, -1, -1};
};

}  // namespace Corvay::Logging
