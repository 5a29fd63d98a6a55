#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/console.h"

namespace Testing {

// Takes what is written to the engine's console while it exists.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  ~ConsoleCapture();

  // Every message so far, or those of one type.
  std::vector<std::string> Messages() const;
  std::vector<std::string> Messages(Engine::LogType type) const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::pair<Engine::LogType, std::string>> _messages;
  Engine::Console::Output _previous;
};

}  // namespace Testing
