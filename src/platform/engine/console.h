#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/base/enum_names.h"

namespace Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };
TIDEWELL_ENUM(LogType, Error, Assert, Warning, Log, Exception)

// The engine's log. Safe from any thread.
class Console {
 public:
  using Output = std::function<void(LogType type, std::string_view message)>;

  static void Write(LogType type, std::string_view message);
  static void Log(std::string_view message) { Write(LogType::Log, message); }
  static void LogWarning(std::string_view message) { Write(LogType::Warning, message); }
  static void LogError(std::string_view message) { Write(LogType::Error, message); }

  // Writes an error that reached the engine from the game's code as an Exception, which repeats
  // are only counted: the first is written in full, and then, at most once a second while the
  // same text comes again, "N more times: " and the text. One that stops for a second is written in
  // full when it comes back.
  static void LogException(const std::exception_ptr& error);
  static void LogException(std::string_view message);

  // Writes the counts of repeats that are due. The frame loop calls it once a frame.
  static void FlushRepeats();

  // Replaces where messages go, standard error at first (with control characters other than line
  // breaks and tabs escaped), and returns the previous output. An output is called on the logging
  // thread, one message at a time.
  static Output SetOutput(Output output);
};

// Calls back into the game: an error is reported on the console, and the caller goes on.
template <class Callback>
void ReportingErrors(Callback&& callback) {
  try {
    std::forward<Callback>(callback)();
  } catch (...) {
    Console::LogException(std::current_exception());
  }
}

}  // namespace Engine
