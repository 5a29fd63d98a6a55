#pragma once

#include <memory>
#include <string_view>

#include "logging/core/logger_interfaces.h"

namespace Corvay::Logging {

// The process's loggers, by their exact names. Safe from any thread.
class LogFactory {
 public:
  // Makes an unconfigured logger when there is none of that name.
  static std::shared_ptr<ILogger> GetLogger(std::string_view name);

  // Forgets the name. Whoever holds its logger can go on using it.
  static void ResetLogger(std::string_view name);
};

}  // namespace Corvay::Logging
