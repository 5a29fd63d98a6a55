#include "debugmenu/host/recent_command_entry.h"

#include "platform/engine/console.h"

namespace Vell::Debugging::Menu {

bool RecentCommandEntry::ReplacePath(const PathString& newPath,
                                     const std::function<void()>& action) {
  using enum PathString::PartialComparisonResult;
  switch (_path.PartialCompare(newPath)) {
    case Empty:
      Engine::Console::LogWarning(
          "Tried to replace a path with an empty one. This shouldn't happen.");
      return false;
    case None:
    case Partial:
      return true;
    case Larger:
      if (newPath.PartialCompare(_path) < Full) return true;
      _path = newPath;
      break;
    case Full:
    case Identical:
      break;
  }
  if (action) _cachedAction = action;
  return false;
}

}  // namespace Vell::Debugging::Menu
