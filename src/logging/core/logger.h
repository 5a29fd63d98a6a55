#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "logging/core/logger_interfaces.h"

namespace Corvay::Logging {

// Lets every message through at first, and has neither formatters nor handlers.
//
// Any number of threads may log at once, but not while another thread configures the logger. The
// first thread to log a line, through any logger, owns buffers that spare it all allocation.
// Formatters and handlers may themselves log, and may configure or destroy the logger.
class Logger : public ILogger {
 public:
  Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  Logging::LogLevel LogLevel() const override { return _logLevel; }
  void SetLogLevel(Logging::LogLevel logLevel) override;

  std::int32_t LogCategories() const override { return _logCategories; }
  void SetLogCategories(std::int32_t mask) override;

  int MaxLogLength() const override;
  void SetMaxLogLength(int length) override;

  ILogger& AddFormatter(std::shared_ptr<ILogFormatter> formatter) override;
  void RemoveFormatter(const std::shared_ptr<ILogFormatter>& formatter) override;
  ILogger& AddOutputHandler(std::shared_ptr<ILogOutputHandler> outputHandler) override;
  void RemoveOutputHandler(const std::shared_ptr<ILogOutputHandler>& outputHandler) override;

  void SetCategorySpecificLogLevel(Category category, Logging::LogLevel logLevel) override;
  void UnsetCategorySpecificLogLevel(Category category) override;

  void Log(Logging::LogLevel level, Category category, const Message& message,
           const Context& context = {}) override;

 private:
  struct Pipeline;

  bool Passes(Logging::LogLevel level, Category category) const;
  // Keeps the test before the call in step with the filter.
  void UpdatePassable();
  void Write(Logging::LogLevel level, Category category, const Message& message,
             const Context& context);

  // The pipeline, copied first when a line is on its way through it.
  Pipeline& EditPipeline();

  Logging::LogLevel _logLevel = Logging::LogLevel::Debug;
  std::int32_t _logCategories = std::numeric_limits<std::int32_t>::max();
  std::unordered_map<std::int32_t, Logging::LogLevel> _categorySpecificLogLevels;
  std::shared_ptr<Pipeline> _pipeline;
};

}  // namespace Corvay::Logging
