/*
 * Translates log levels into the message types of the engine's console.
 */
#include "logging/core/ombra_extensions.h"

#include "platform/base/format.h"

namespace Corvay::Logging {

Engine::LogType Extensions::ToOmbraLogLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
    case LogLevel::Info:
      return Engine::LogType::Log;
    case LogLevel::Warn:
      return Engine::LogType::Warning;
    case LogLevel::Error:
    // Super shares the type of Error, so the console's type does not tell them apart.
    case LogLevel::Super:
      return Engine::LogType::Error;
    case LogLevel::Exception:
      return Engine::LogType::Exception;
  }
  // Reached only by a value outside the enumeration, such as 6 after a cast.
  Engine::Console::LogError(
      Base::Format("Unknown LogLevel added, can't convert to Ombra level: {0}", level));
  return Engine::LogType::Log;
}

}  // namespace Corvay::Logging
