#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "debugmenu/host/debug_menu_window.h"
#include "platform/base/ordered_map.h"

namespace Vell::Debugging::Menu {

// Owns the pinned windows, one for each path, and keeps them in the preferences. Main thread only.
class StickyDebugWindowManager {
 public:
  StickyDebugWindowManager(std::shared_ptr<DebugMenuTree> tree,
                           std::shared_ptr<IDebugMenuWindowFactory> windowFactory);

  // A snapshot, in the order of pinning.
  std::vector<std::shared_ptr<IDebugMenuWindow>> StickyMenus() const;

  // Each of these saves, even when it has changed nothing. There need not be a node at the path.
  void CreateStickyDebugWindow(const PathString& pathName);
  void CreateStickyDebugWindow(const PathString& pathName, Engine::Rect bounds,
                               DebugWindowOptions options = StickyWindowOptions);
  void DestroyStickyDebugWindow(const PathString& pathName);

  // Pins the stored windows, all with the usual options. Stored text that cannot be read, and a
  // window that could never be reached, are dropped with a warning.
  void Load();
  void Save() const;

 private:
  static constexpr std::string_view PersistenceDataKey = "StickDebugMenuWindows";
  static constexpr Engine::Vector2 Size = {200, 100};

  static Engine::Rect SpawnRect();
  static Engine::Rect GetRandomWindowPosition();

  void AddWindow(const PathString& pathName, Engine::Rect position, DebugWindowOptions options);
  void RemoveWindow(const PathString& pathName);

  std::shared_ptr<DebugMenuTree> _tree;
  std::shared_ptr<IDebugMenuWindowFactory> _windowFactory;
  Base::OrderedMap<PathString, std::shared_ptr<IDebugMenuWindow>> _stickyMenuViews;
};

}  // namespace Vell::Debugging::Menu
