#include "debugmenu/model/debug_menu_tree.h"

#include <functional>

namespace Vell::Debugging::Menu {
namespace {

void EraseAt(std::vector<DebugMenuCommandPtr>& commands, const PathString& path) {
  std::erase_if(commands, [&](const auto& command) { return command->Path() == path; });
}

}  // namespace

DebugMenuTree::DebugMenuTree(const DebugMenu& registry)
    : _added(DebugMenu::OnDebugOptionAdded().Subscribe(
          std::bind_front(&DebugMenuTree::OptionAdded, this))),
      _removed(DebugMenu::OnDebugOptionRemoved().Subscribe(
          std::bind_front(&DebugMenuTree::OptionRemoved, this))) {
  Rebuild(registry.Entries());
}

std::shared_ptr<DebugMenuNode> DebugMenuTree::GetNode(const PathString& node) const {
  const auto found = _builder.PathNodeMapping().find(node);
  return found == _builder.PathNodeMapping().end() ? nullptr : found->second;
}

// Built entry by entry, so that each finds on its node the command of any path before it that
// shares the node.
void DebugMenuTree::Rebuild(const DebugMenu::EntryMap& entries) {
  for (const auto& [path, command] : entries) {
    AddOption(path, command);
    _builder.Build();
  }
  Publish();
}

void DebugMenuTree::AddOption(const PathString& pathname, const DebugMenuCommandPtr& command) {
  if (!command->OptionOr(DebugMenuCommandOptionType::IsRenderedOnScreen, true)) return;
  // Until a path has come that is not its node's own, every node's command has the node's path.
  if (pathname != std::string_view(NodePathOf(pathname))) _hasOtherPaths = true;
  if (!_hasOtherPaths) {
    _builder.AddPath(pathname, command);
    return;
  }
  if (const std::shared_ptr<DebugMenuNode> node = NodeOf(pathname);
      node && node->Data() && node->Data()->Path() != pathname) {
    std::vector<DebugMenuCommandPtr>& hidden = _hiddenCommands[node->Path()];
    EraseAt(hidden, pathname);
    hidden.push_back(node->Data());
  }
  _builder.AddPath(pathname, command);
}

void DebugMenuTree::RemoveOption(const PathString& pathname) {
  const std::shared_ptr<DebugMenuNode> node = NodeOf(pathname);
  if (!node || !node->Data()) return;
  const auto hidden = _hiddenCommands.find(node->Path());
  if (node->Data()->Path() == pathname) {
    node->SetData(hidden == _hiddenCommands.end() ? nullptr : hidden->second.back());
    if (hidden != _hiddenCommands.end()) hidden->second.pop_back();
  } else if (hidden != _hiddenCommands.end()) {
    EraseAt(hidden->second, pathname);
  }
  if (hidden != _hiddenCommands.end() && hidden->second.empty()) _hiddenCommands.erase(hidden);
  if (!node->Data() && node->IsLeaf()) RemoveLeaf(*node);
}

// The builder prunes every ancestor that it leaves childless. Those that have a command of their
// own are therefore added again, in the same build.
void DebugMenuTree::RemoveLeaf(const DebugMenuNode& leaf) {
  _builder.RemovePath(leaf.Path());
  for (auto above = leaf.Parent(); above && above->Children().size() == 1;
       above = above->Parent()) {
    if (const DebugMenuCommandPtr& command = above->Data()) {
      _builder.AddPath(command->Path(), command);
    }
  }
}

// The path of the node that the builder gives a path's command to.
const std::string& DebugMenuTree::NodePathOf(const PathString& pathname) {
  PathTreeBuilder<DebugMenuCommandPtr>::NodePathOf(pathname, _nodePath);
  return _nodePath;
}

std::shared_ptr<DebugMenuNode> DebugMenuTree::NodeOf(const PathString& pathname) {
  const auto found = _builder.PathNodeMapping().find(std::string_view(NodePathOf(pathname)));
  return found == _builder.PathNodeMapping().end() ? nullptr : found->second;
}

void DebugMenuTree::OptionAdded(const PathString& pathname, const DebugMenuCommandPtr& command) {
  AddOption(pathname, command);
  Publish();
}

void DebugMenuTree::OptionRemoved(const PathString& pathname) {
  RemoveOption(pathname);
  Publish();
}

void DebugMenuTree::Publish() {
  _builder.Build();
  _onNodesRebuilt.Raise();
}

}  // namespace Vell::Debugging::Menu
