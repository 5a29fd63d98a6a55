#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// The seam to the code that surrounds the engine on a device, such as the store's client. The host
// supplies its static methods, and it answers with messages to scene nodes.
class ApplicationLayer {
 public:
  using Arguments = std::span<const std::string>;
  using StaticMethod = std::function<void(Arguments)>;

  // For the host. Replaces a method of the same class and name. Main thread only.
  static void RegisterStatic(std::string_view className, std::string_view method,
                             StaticMethod body);

  // Raises an InvalidOperationError when the host has no such method, and passes on any error of
  // the method itself. Main thread only.
  static void CallStatic(std::string_view className, std::string_view method,
                         Arguments arguments = {});

  // Delivers the message through Scene::SendMessage on the main thread, as a posted callback: at
  // the start of the next frame, or sooner while the main thread waits for it. Safe from any
  // thread.
  static void SendMessage(std::string nodeName, std::string method, std::string argument);
};

}  // namespace Engine
