#include "debugmenu/model/debug_menu_tree.h"

#include <functional>

namespace Vell::Debugging::Menu {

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

void DebugMenuTree::Rebuild(const DebugMenu::EntryMap& entries) {
  for (const auto& [path, command] : entries) AddOption(path, command);
  Publish();
}

// A normal path is the path of its own node, so each node carries the command of one entry.
void DebugMenuTree::AddOption(const PathString& pathname, const DebugMenuCommandPtr& command) {
  if (!command->OptionOr(DebugMenuCommandOptionType::IsRenderedOnScreen, true)) return;
  _builder.AddPath(pathname, command);
}

void DebugMenuTree::RemoveOption(const PathString& pathname) {
  const std::shared_ptr<DebugMenuNode> node = GetNode(pathname);
  if (!node || !node->Data()) return;
  node->SetData(nullptr);
  if (node->IsLeaf()) RemoveLeaf(*node);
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
