#pragma once

#include <functional>
#include <utility>

#include "debugmenu/host/debug_menu_system.h"

namespace Vell::Debugging::Menu {

// The way in which the windows run every command: it is recorded as a recent one, and then run.
class DebugUtils {
 public:
  static void ActionWrapper(std::function<void()> action, const PathString& path) {
    DebugMenuSystem::AddRecentCommand(path, action);
    if (action) action();
  }

  // The recent command keeps the value.
  template <class T>
  static void ActionWrapper(std::function<void(T)> action, T obj, const PathString& path) {
    ActionWrapper(std::bind_front(std::move(action), std::move(obj)), path);
  }
};

}  // namespace Vell::Debugging::Menu
