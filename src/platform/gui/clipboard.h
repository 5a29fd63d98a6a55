#pragma once

#include <string>

namespace Engine {

// The system's clipboard. It holds nothing while no window is open. Main thread only.
class Clipboard {
 public:
  static std::string Text();
  static void SetText(const std::string& text);
};

}  // namespace Engine
