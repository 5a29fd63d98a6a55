#pragma once

#include <functional>
#include <utility>

#include "debugmenu/model/path_string.h"

namespace Vell::Debugging::Menu {

// A command that was run from a window, and the means to run it again.
class RecentCommandEntry {
 public:
  explicit RecentCommandEntry(PathString initialPath, std::function<void()> action = {})
      : _path(std::move(initialPath)), _cachedAction(std::move(action)) {}

  const PathString& Path() const { return _path; }
  const std::function<void()>& CachedAction() const { return _cachedAction; }

  // Returns whether the command still needs an entry of its own. It does not when one of the two
  // paths lies on the other: this entry then takes the longer path, and the action if there is one.
  // Nor does it when only one of them is the root, which is refused with a warning.
  bool ReplacePath(const PathString& newPath, const std::function<void()>& action = {});

 private:
  PathString _path;
  std::function<void()> _cachedAction;
};

}  // namespace Vell::Debugging::Menu
