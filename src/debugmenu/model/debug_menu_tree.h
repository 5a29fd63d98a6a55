#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
  const std::string& NodePathOf(const PathString& pathname);
  std::shared_ptr<DebugMenuNode> NodeOf(const PathString& pathname);
  void OptionAdded(const PathString& pathname, const DebugMenuCommandPtr& command);
  void OptionRemoved(const PathString& pathname);
  void Publish();

  Base::Event<> _onNodesRebuilt;
  PathTreeBuilder<DebugMenuCommandPtr> _builder = PathTreeBuilder<DebugMenuCommandPtr>::Builder();
  // A node shows the command of the path that came last of those that share it, such as "/a//b"
  // and "/a/b", or "/a/" and "/a". The others wait here, by the node's path, in the order they
  // came; most nodes have one path, and no list.
  std::unordered_map<PathString, std::vector<DebugMenuCommandPtr>> _hiddenCommands;
  // Whether a path has come that differs from its node's, such as "/a//b".
  bool _hasOtherPaths = false;
  // Reused, so that finding the node of a path allocates nothing.
  std::string _nodePath;
  Base::ScopedSubscription _added;
  Base::ScopedSubscription _removed;
};

}  // namespace Vell::Debugging::Menu
