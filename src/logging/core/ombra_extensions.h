#pragma once

#include "logging/core/log_values.h"
#include "platform/engine/console.h"

namespace Corvay::Logging {

class Extensions {
 public:
  // For handlers that write to the engine's console. A level without a name is reported there, and
  // counts as a plain message.
  static Engine::LogType ToOmbraLogLevel(LogLevel level);
};

}  // namespace Corvay::Logging
