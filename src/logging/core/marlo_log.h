#pragma once

#include <string_view>

#include "logging/core/log_category.h"
#include "logging/core/logger_interfaces.h"

namespace Marlo {

// Marks a class that logs through MarloLog.
class IMarloLogger {};

// The game's main logger, whose lines read "[Warn] [Assets] SomeType: text". Nothing is written
// until the game adds an output handler. Configure it while no other thread logs.
class MarloLog {
 public:
  using LogLevel = Corvay::Logging::LogLevel;

  static constexpr std::string_view LogName = "MarloLog";

  // The logger that LogFactory has under LogName at the first use, even after that name is reset.
  static Corvay::Logging::ILogger& Logger();

  static LogLevel GetLevel();
  static void SetLevel(LogLevel logLevel);

  // Gives one category a threshold of its own, or takes that away.
  static void SetLevel(LogCategory category, LogLevel logLevel);
  static void UnsetLevel(LogCategory category);

  static void SetCategories(LogCategory logCategories);

  // Passes every threshold, but not the category mask.
  static void Super(LogCategory category, std::string_view message,
                    Corvay::Logging::Context context = {});
};

}  // namespace Marlo
