/*
 * Sends messages to one replaceable output under one lock, and thins out exceptions that repeat.
 * LogException keeps a short list of recent texts: a new one is written at once, a known one is
 * counted. FlushRepeats, called regularly, writes counts that have come due and drops texts that
 * have gone quiet.
 */
#include "platform/engine/console.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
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

using Clock = std::chrono::steady_clock;
// Both the least time between two counts of one text and the silence after which it is forgotten.
constexpr Clock::duration RepeatInterval = std::chrono::seconds(1);
// Beyond that many different errors at once, the oldest is forgotten.
constexpr std::size_t MaxRepeats = 32;

struct Repeat {
  std::string Message;
  Clock::time_point Written;
  Clock::time_point Seen;
  std::uint64_t Count = 0;  // Since it was written.
};

struct State {
  // Held while the output runs. It is recursive so that an output which itself logs does not
  // deadlock.
  std::recursive_mutex Mutex;
  Console::Output Output = WriteToStandardError;
  std::deque<Repeat> Repeats;

  void Write(LogType type, std::string_view message) const {
    // An empty output discards messages.
    if (Output) Output(type, message);
  }

  void WriteCount(Repeat& repeat, Clock::time_point now) {
    Write(LogType::Exception, Base::Format("{0} more times: {1}", repeat.Count, repeat.Message));
    repeat.Written = now;
    repeat.Count = 0;
  }
};

State& TheState() {
  static Base::Immortal<State> state;
  return *state;
}

}  // namespace

void Console::Write(LogType type, std::string_view message) {
  const std::lock_guard lock(TheState().Mutex);
  TheState().Write(type, message);
}

void Console::LogException(const std::exception_ptr& error) {
  try {
    // Rethrowing is the way to reach the type and text behind the pointer. A null pointer logs
    // nothing.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& known) {
    LogException(Base::TypeName(typeid(known)) + ": " + known.what());
  } catch (...) {
    LogException("An error of an unknown type.");
  }
}

void Console::LogException(std::string_view message) {
  State& state = TheState();
  const std::lock_guard lock(state.Mutex);
  const Clock::time_point now = Clock::now();
  const auto repeat = std::ranges::find(state.Repeats, message, &Repeat::Message);
  if (repeat == state.Repeats.end()) {
    // The front is the text that was added first, even if it has repeated since, because repeats
    // do not move an entry.
    if (state.Repeats.size() == MaxRepeats) state.Repeats.pop_front();
    state.Repeats.push_back({std::string(message), now, now});
    state.Write(LogType::Exception, message);
    return;
  }
  ++repeat->Count;
  repeat->Seen = now;
  // An error thrown every 0.1 seconds is written at 0, then counted; the repeat at 1.0 makes the
  // count 10 and writes it, if no flush came first.
  if (now - repeat->Written >= RepeatInterval) state.WriteCount(*repeat, now);
}

void Console::FlushRepeats() {
  State& state = TheState();
  const std::lock_guard lock(state.Mutex);
  const Clock::time_point now = Clock::now();
  std::erase_if(state.Repeats, [&](Repeat& repeat) {
    // Must come before the test below. A pending count implies Seen is no earlier than Written, so
    // an entry quiet long enough to be dropped has its last count written here first.
    if (repeat.Count > 0 && now - repeat.Written >= RepeatInterval) state.WriteCount(repeat, now);
    return now - repeat.Seen >= RepeatInterval;
  });
}

Console::Output Console::SetOutput(Output output) {
  const std::lock_guard lock(TheState().Mutex);
  return std::exchange(TheState().Output, std::move(output));
}

}  // namespace Engine
