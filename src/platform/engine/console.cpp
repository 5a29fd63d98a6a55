#include "platform/engine/console.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/base/format.h"
#include "platform/base/immortal.h"
#include "platform/base/unicode.h"

namespace Engine {
namespace {

void WriteToStandardError(LogType type, std::string_view message) {
  // A message may carry text from outside, which must not drive the terminal.
  const std::string shown = Base::EscapeControls(message, "\n\t");
  const std::string line =
      type == LogType::Log ? Base::Format("{0}\n", shown) : Base::Format("{0}: {1}\n", type, shown);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

struct State {
  std::recursive_mutex Mutex;
  Console::Output Output = WriteToStandardError;
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

}  // namespace

void Console::Write(LogType type, std::string_view message) {
  const std::lock_guard lock(TheState().Mutex);
  if (const Output output = TheState().Output) output(type, message);
}

void Console::LogException(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& known) {
    Write(LogType::Exception, Base::TypeName(typeid(known)) + ": " + known.what());
  } catch (...) {
    Write(LogType::Exception, "An error of an unknown type.");
  }
}

Console::Output Console::SetOutput(Output output) {
  const std::lock_guard lock(TheState().Mutex);
  return std::exchange(TheState().Output, std::move(output));
}

}  // namespace Engine
