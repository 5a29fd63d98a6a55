#pragma once

#include <memory>

#include "debugmenu/model/debug_menu.h"
#include "debugmenu/model/path_tree_builder.h"
#include "platform/base/event.h"

namespace Vell::Debugging::Menu {

using DebugMenuNode = PathNode<DebugMenuCommandPtr>;

class IPathNodeProvider {
 public:
  virtual ~IPathNodeProvider() = default;

  // Raised after every change of the nodes.
  virtual Base::Event<>& OnNodesRebuilt() = 0;

  // Null when there is no node at the path.
  virtual std::shared_ptr<DebugMenuNode> GetNode(const PathString& node) const = 0;
};

// The registry's entries as a tree, which follows the registry for as long as it lives. Removing an
// entry never hides another. Main thread only.
class DebugMenuTree final : public IPathNodeProvider {
 public:
  explicit DebugMenuTree(const DebugMenu& registry);
  DebugMenuTree(const DebugMenuTree&) = delete;
  DebugMenuTree& operator=(const DebugMenuTree&) = delete;

  PathString RootPath() const { return PathString::RootPath; }

  Base::Event<>& OnNodesRebuilt() override { return _onNodesRebuilt; }
  std::shared_ptr<DebugMenuNode> GetNode(const PathString& node) const override;

 private:
  void Rebuild(const DebugMenu::EntryMap& entries);
  void AddOption(const PathString& pathname, const DebugMenuCommandPtr& command);
  void RemoveOption(const PathString& pathname);
  void RemoveLeaf(const DebugMenuNode& leaf);
  void OptionAdded(const PathString& pathname, const DebugMenuCommandPtr& command);
  void OptionRemoved(const PathString& pathname);
  void Publish();

  Base::Event<> _onNodesRebuilt;
  PathTreeBuilder<DebugMenuCommandPtr> _builder = PathTreeBuilder<DebugMenuCommandPtr>::Builder();
  Base::ScopedSubscription _added;
  Base::ScopedSubscription _removed;
};

}  // namespace Vell::Debugging::Menu
