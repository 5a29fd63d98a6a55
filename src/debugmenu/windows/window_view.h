#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugmenu/host/path_node_sorter.h"
#include "debugmenu/windows/drawable.h"
#include "debugmenu/windows/window_backing.h"
#include "debugmenu/windows/window_base.h"
#include "platform/gui/gui_scopes.h"

namespace Vell::Debugging::Menu::ImGui {

class ImGuiSubwindow;

// A window that shows a view model's current node: an entry for each child, or for the node itself
// when it has none. Entries start afresh when the path or the tree changes. Held by shared_ptr.
class ImGuiDebugWindowView final : public ImGuiDebugWindowBase,
                                   public IDebugMenuWindow,
                                   public std::enable_shared_from_this<ImGuiDebugWindowView> {
 public:
  // A position without a size stands for the configuration's default. Here, and whenever the
  // entries are made again, an option of the wrong type raises std::bad_cast.
  ImGuiDebugWindowView(std::shared_ptr<DebugMenuViewModel> viewModel, DebugWindowOptions options,
                       WindowBacking backing, Engine::Rect position = {});

  const PathString& RootPath() const override { return _viewModel->RootPath(); }
  Engine::Rect Bounds() const override { return ImGuiDebugWindowBase::Bounds(); }
  void Destroy() override;

  void UpdatePath(const PathString& path) { _viewModel->SetCurrentPath(path); }

  // Raised by an entry's pin button, with the entry's path.
  Base::Event<const PathString&>& AddStickyWindow() { return _addStickyWindow; }

  // A marked window is drawn in red.
  bool MarkForRemoval() const { return _markForRemoval; }
  void SetMarkForRemoval(bool isMarked) { _markForRemoval = isMarked; }

  // Null when none is open. Whoever draws the window draws its subwindow next.
  std::shared_ptr<ImGuiSubwindow> ActiveSubwindow() const { return _activeSubwindow; }

  // Forgets the subwindow without closing it.
  void ClearSubwindow() { _activeSubwindow.reset(); }

 private:
  struct Entry {
    std::unique_ptr<IImGuiDrawable> View;
    std::weak_ptr<const void> Source;  // Its command, or the node of a folder.
    PathString Path;
    mutable Engine::GuiListItemExtent Extent;
  };
  using Entries = std::vector<Entry>;

  bool CanDraw() const override { return _viewModel->IsOpen(); }
  void OnBeforeDrawWindow() override;
  void OnAfterDrawWindow() override;
  void BeforeDrawHeader() override;
  void DrawContents() override;
  void CloseWindow() override;

  void OpenStatusChanged(bool isOpen);
  void CloseSubwindow();
  void DrawPathRow() const;
  static void DrawEntry(const Entry& entry);

  void CreateOptions(const PathString& path);
  std::unique_ptr<IImGuiDrawable> ResolveCommand(const DebugMenuNode& node);
  std::function<void()> GetStickyActionClicked(const PathString& path);

  Base::Event<const PathString&> _addStickyWindow;
  std::shared_ptr<DebugMenuViewModel> _viewModel;
  // Shared with a draw that is under way, since an action may replace them.
  std::shared_ptr<Entries> _options;
  DebugMenuPathNodeSorter _debugMenuPathNodeSorter;
  WindowBacking _backing;
  std::string _path;
  bool _rebuildNeeded = false;
  bool _markForRemoval = false;
  std::shared_ptr<ImGuiSubwindow> _activeSubwindow;
  Base::ScopedSubscription _pathChanged;
  Base::ScopedSubscription _rebuilt;
  Base::ScopedSubscription _openStatusChanged;
};

}  // namespace Vell::Debugging::Menu::ImGui
