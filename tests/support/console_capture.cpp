#include "support/console_capture.h"

namespace Testing {

ConsoleCapture::ConsoleCapture()
    : _previous(Engine::Console::SetOutput([this](Engine::LogType type, std::string_view message) {
        const std::lock_guard lock(_mutex);
        _messages.emplace_back(type, message);
      })) {}

ConsoleCapture::~ConsoleCapture() { Engine::Console::SetOutput(std::move(_previous)); }

std::vector<std::string> ConsoleCapture::Messages() const {
  const std::lock_guard lock(_mutex);
  std::vector<std::string> all;
  for (const auto& [type, message] : _messages) all.push_back(message);
  return all;
}

std::vector<std::string> ConsoleCapture::Messages(Engine::LogType type) const {
  const std::lock_guard lock(_mutex);
  std::vector<std::string> matching;
  for (const auto& [messageType, message] : _messages) {
    if (messageType == type) matching.push_back(message);
  }
  return matching;
}

}  // namespace Testing
