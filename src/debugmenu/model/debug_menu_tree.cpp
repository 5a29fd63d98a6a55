#include "debugmenu/model/debug_menu_tree.h"

#include <functional>

namespace Vell::Debugging::Menu {
namespace {

// The path itself when it is its node's, so that the two share their text.
PathString NodePathOf(const PathString& path) {
  std::string nodePath;
  nodePath.reserve(path.StringValue().size());
  path.ForEachComponent([&](std::string_view component) {
    nodePath.append(PathString::PathSeparator).append(component);
  });
  if (nodePath.empty()) nodePath = PathString::RootPath;
  return path == std::string_view(nodePath) ? path : nodePath;
}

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

void DebugMenuTree::Rebuild(const DebugMenu::EntryMap& entries) {
  for (const auto& [path, command] : entries) AddOption(path, command);
  Publish();
}

void DebugMenuTree::AddOption(const PathString& pathname, const DebugMenuCommandPtr& command) {
  if (!command->OptionOr(DebugMenuCommandOptionType::IsRenderedOnScreen, true)) return;
  std::vector<DebugMenuCommandPtr>& commands = _commands[NodePathOf(pathname)];
  EraseAt(commands, pathname);
  commands.push_back(command);
  _builder.AddPath(pathname, command);
}

void DebugMenuTree::RemoveOption(const PathString& pathname) {
  const auto found = _commands.find(NodePathOf(pathname));
  if (found == _commands.end()) return;
  const std::shared_ptr<DebugMenuNode> node = GetNode(found->first);
  std::vector<DebugMenuCommandPtr>& commands = found->second;
  EraseAt(commands, pathname);
  node->SetData(commands.empty() ? nullptr : commands.back());
  if (node->Data()) return;

  _commands.erase(found);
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
