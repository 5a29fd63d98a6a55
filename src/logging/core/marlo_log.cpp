/*
 * Creates the game's logger on first use and forwards the static calls to it, so that settings
 * made here act on the same logger as the one LogFactory handed out.
 */
#include "logging/core/marlo_log.h"

#include <memory>

#include "logging/core/formatters.h"
#include "logging/core/log_factory.h"
#include "platform/base/immortal.h"

namespace Marlo {
namespace {

using namespace Corvay::Logging;

std::shared_ptr<ILogger> CreateMarloLogger() {
  std::shared_ptr<ILogger> logger = LogFactory::GetLogger(MarloLog::LogName);
  // Priorities decide where each part stands in the line, and the order of these calls matters
  // only between equal ones.
  logger->AddFormatter(std::make_shared<TypeFormatter>())
      .AddFormatter(std::make_shared<CategoryFormatter>())
      .AddFormatter(std::make_shared<LogLevelFormatter>());
  return logger;
}

}  // namespace

ILogger& MarloLog::Logger() {
  // Initialized once even if several threads arrive together, so the formatters are not added
  // twice.
  static Base::Immortal<std::shared_ptr<ILogger>> logger(CreateMarloLogger());
  return **logger;
}

LogLevel MarloLog::GetLevel() { return Logger().LogLevel(); }

void MarloLog::SetLevel(LogLevel logLevel) { Logger().SetLogLevel(logLevel); }

void MarloLog::SetLevel(LogCategory category, LogLevel logLevel) {
  Logger().SetCategorySpecificLogLevel(category, logLevel);
}

void MarloLog::UnsetLevel(LogCategory category) {
  Logger().UnsetCategorySpecificLogLevel(category);
}

void MarloLog::SetCategories(LogCategory logCategories) {
  // Replaces the whole mask. Network and Store together give 8 + 1048576 = 1048584.
  Logger().SetLogCategories(Base::Raw(logCategories));
}

void MarloLog::Super(LogCategory category, std::string_view message, Context context) {
  Logger().Super(category, message, context);
}

}  // namespace Marlo
