#pragma once

#include <memory>

#include "debugmenu/model/debug_menu_tree.h"
#include "platform/base/event.h"

namespace Vell::Debugging::Menu {

// Where one window is rooted, what it shows and whether it is open. Main thread only.
class DebugMenuViewModel {
 public:
  using CurrentPathChanged = Base::Event<const PathString&>;

  DebugMenuViewModel(std::shared_ptr<IPathNodeProvider> nodeProvider, PathString rootPath,
                     bool isOpen = false);
  DebugMenuViewModel(const DebugMenuViewModel&) = delete;
  DebugMenuViewModel& operator=(const DebugMenuViewModel&) = delete;

  const PathString& RootPath() const { return _rootPath; }

  // There need not be a node at the path.
  const PathString& CurrentPath() const { return _currentPath; }
  void SetCurrentPath(PathString path);

  bool IsOpen() const { return _isOpen; }
  void SetIsOpen(bool isOpen);

  std::shared_ptr<DebugMenuNode> GetNode(const PathString& path) const;
  bool IsCurrentNodeValid() const { return GetNode(_currentPath) != nullptr; }
  bool CanGoBack() const { return _currentPath != _rootPath && IsCurrentNodeValid(); }

  // Goes to the parent, if there is one, even from RootPath: ask CanGoBack first.
  void GoBack();
  void ResetToRoot() { SetCurrentPath(_rootPath); }

  // The first two are raised only when the value has changed.
  CurrentPathChanged& OnCurrentPathChanged() { return _onCurrentPathChanged; }
  Base::Event<bool>& OnOpenStatusChanged() { return _onOpenStatusChanged; }
  Base::Event<>& OnRebuild() { return _onRebuild; }
  void ClearEventListeners();

 private:
  CurrentPathChanged _onCurrentPathChanged;
  Base::Event<bool> _onOpenStatusChanged;
  Base::Event<> _onRebuild;
  std::shared_ptr<IPathNodeProvider> _nodeProvider;
  PathString _rootPath;
  PathString _currentPath;
  bool _isOpen;
  Base::ScopedSubscription _nodesRebuilt;
};

}  // namespace Vell::Debugging::Menu
