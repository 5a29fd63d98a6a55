#pragma once

#include <memory>

#include "debugmenu/host/debug_menu_window.h"
#include "debugmenu/host/sticky_debug_window_manager.h"
#include "platform/engine/component.h"

namespace Vell::Debugging::Menu {

// The part of a host that does not depend on how windows are drawn: the tree, the main window's
// view model and the pinned windows. Its calls raise an InvalidOperationError until it is created.
class DebugMenuView : public Engine::Component {
 public:
  bool IsMainMenuOpen() const { return MainViewModel()->IsOpen(); }
  void SetIsMainMenuOpen(bool isOpen) { MainViewModel()->SetIsOpen(isOpen); }

  // See DebugMenuSystem.
  void CreateDebugMenuView(const PathString& pathName);
  void CreateDebugMenuView(const PathString& pathName, Engine::Rect rect,
                           DebugWindowOptions options = StickyWindowOptions);
  void DestroyDebugMenuView(const PathString& pathName);

 protected:
  virtual std::shared_ptr<IDebugMenuWindowFactory> GetWindowFactory() = 0;

  // A subclass that overrides these calls them.
  void OnCreate() override;
  void OnDestroy() override;

  const std::shared_ptr<DebugMenuViewModel>& MainViewModel() const;
  StickyDebugWindowManager& StickyWindowManager() const;

 private:
  void OnPause(bool paused) override;

  void RequireCreated() const;
  void CheckIsCurrentPathValid();

  std::shared_ptr<DebugMenuViewModel> _mainViewModel;
  std::unique_ptr<StickyDebugWindowManager> _stickyWindowManager;
  Base::ScopedSubscription _nodesRebuilt;
};

}  // namespace Vell::Debugging::Menu
