#include "debugmenu/model/debug_menu_view_model.h"

#include <utility>

namespace Vell::Debugging::Menu {

DebugMenuViewModel::DebugMenuViewModel(std::shared_ptr<IPathNodeProvider> nodeProvider,
                                       PathString rootPath, bool isOpen)
    : _nodeProvider(std::move(nodeProvider)),
      _rootPath(std::move(rootPath)),
      _currentPath(_rootPath),
      _isOpen(isOpen),
      _nodesRebuilt(_nodeProvider->OnNodesRebuilt().Subscribe([this] { _onRebuild.Raise(); })) {}

void DebugMenuViewModel::SetCurrentPath(PathString path) {
  if (path == _currentPath) return;
  _currentPath = path;
  _onCurrentPathChanged.Raise(path);
}

void DebugMenuViewModel::SetIsOpen(bool isOpen) {
  if (std::exchange(_isOpen, isOpen) != isOpen) _onOpenStatusChanged.Raise(isOpen);
}

std::shared_ptr<DebugMenuNode> DebugMenuViewModel::GetNode(const PathString& path) const {
  return _nodeProvider->GetNode(path);
}

void DebugMenuViewModel::GoBack() {
  const std::shared_ptr<DebugMenuNode> node = GetNode(_currentPath);
  if (node && !node->IsRoot()) SetCurrentPath(node->Parent()->Path());
}

void DebugMenuViewModel::ClearEventListeners() {
  _onOpenStatusChanged.Clear();
  _onRebuild.Clear();
  _onCurrentPathChanged.Clear();
}

}  // namespace Vell::Debugging::Menu
