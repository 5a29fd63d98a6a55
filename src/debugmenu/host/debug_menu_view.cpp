#include "debugmenu/host/debug_menu_view.h"

#include "platform/base/errors.h"

namespace Vell::Debugging::Menu {

void DebugMenuView::CreateDebugMenuView(const PathString& pathName) {
  StickyWindowManager().CreateStickyDebugWindow(pathName);
}

void DebugMenuView::CreateDebugMenuView(const PathString& pathName, Engine::Rect rect,
                                        DebugWindowOptions options) {
  StickyWindowManager().CreateStickyDebugWindow(pathName, rect, options);
}

void DebugMenuView::DestroyDebugMenuView(const PathString& pathName) {
  StickyWindowManager().DestroyStickyDebugWindow(pathName);
}

void DebugMenuView::OnCreate() {
  const auto tree = std::make_shared<DebugMenuTree>(DebugMenu::Instance());
  _mainViewModel = std::make_shared<DebugMenuViewModel>(tree, tree->RootPath());
  _stickyWindowManager = std::make_unique<StickyDebugWindowManager>(tree, GetWindowFactory());
  _stickyWindowManager->Load();
  _nodesRebuilt = tree->OnNodesRebuilt().Subscribe([this] { CheckIsCurrentPathValid(); });
}

void DebugMenuView::OnDestroy() {
  _nodesRebuilt.Dispose();
  MainViewModel()->ClearEventListeners();
  StickyWindowManager().Save();
}

const std::shared_ptr<DebugMenuViewModel>& DebugMenuView::MainViewModel() const {
  RequireCreated();
  return _mainViewModel;
}

StickyDebugWindowManager& DebugMenuView::StickyWindowManager() const {
  RequireCreated();
  return *_stickyWindowManager;
}

void DebugMenuView::OnPause(bool paused) {
  if (paused) StickyWindowManager().Save();
}

void DebugMenuView::RequireCreated() const {
  if (!_stickyWindowManager) {
    throw Base::InvalidOperationError("The debug menu's view has not been created.");
  }
}

void DebugMenuView::CheckIsCurrentPathValid() {
  if (!_mainViewModel->IsCurrentNodeValid()) _mainViewModel->ResetToRoot();
}

}  // namespace Vell::Debugging::Menu
