#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "debugmenu/model/path_node.h"
#include "platform/base/ordered_map.h"

namespace Vell::Debugging::Menu {

// Makes a tree out of paths, and changes it in place as paths come and go. Main thread only.
template <class T>
class PathTreeBuilder {
 public:
  using NodePtr = std::shared_ptr<PathNode<T>>;

  static PathTreeBuilder Builder() { return {}; }

  using NodeMap = std::unordered_map<PathString, NodePtr, PathString::Hash, std::equal_to<>>;

  // Every node that was made and has not been removed.
  const NodeMap& PathNodeMapping() const { return _nodes; }

  // Takes effect at the next build, which also makes the nodes above it.
  PathTreeBuilder& AddPath(const PathString& path, T data) {
    _pathsPendingAddition[path] = std::move(data);
    return *this;
  }

  // Takes effect at the next build. Each ancestor that is left without children goes too, whatever
  // data it has, but never the root, nor a node that has taken the path of a removed one. The nodes
  // below the removed one stay in the mapping, under it, so that removing them later prunes them as
  // it would in the tree.
  PathTreeBuilder& RemovePath(const PathString& path) {
    _pathsPendingRemoval.push_back(path);
    return *this;
  }

  // Forgets all nodes, the root included, and what was pending.
  void Clear() {
    _nodes.clear();
    _detachedParents.clear();
    _pathsPendingAddition.clear();
    _pathsPendingRemoval.clear();
  }

  // Applies the removals, then the additions, and returns the root.
  NodePtr Build() {
    RemovePendingObjects();
    return AddPendingObjects();
  }

 private:
  static constexpr std::size_t ExpectedNodes = 3000;

  PathTreeBuilder() { _nodes.reserve(ExpectedNodes); }

  void RemovePendingObjects() {
    for (const PathString& path : _pathsPendingRemoval) RemoveNodeByPathRecursive(path);
    _pathsPendingRemoval.clear();
  }

  void RemoveNodeByPathRecursive(const PathString& path) {
    const auto found = _nodes.find(path);
    if (found != _nodes.end()) RemoveNodeRecursive(NodePtr(found->second));
  }

  // Prunes the parents that are left childless. Each is that very node: another that has taken
  // its path since it was removed keeps its children and its place.
  void RemoveNodeRecursive(const NodePtr& node) {
    const NodePtr parent = node->Parent();
    if (!parent) return;
    parent->RemoveChild(node);
    if (const auto mapped = _nodes.find(node->Path());
        mapped != _nodes.end() && mapped->second == node) {
      _nodes.erase(mapped);
    }
    // A child holds its parent weakly, so a removed node with children is kept for them.
    if (!node->IsLeaf()) _detachedParents.insert(node);
    if (parent->IsLeaf()) {
      _detachedParents.erase(parent);
      RemoveNodeRecursive(parent);
    }
  }

  NodePtr AddPendingObjects() {
    const NodePtr root = CreateOrRetrieveNode(PathString::RootPath, PathString());
    for (auto& [path, data] : _pathsPendingAddition) {
      PathNode<T>* node = root.get();
      _prefix.clear();
      path.ForEachComponent([&](std::string_view component) {
        const NodePtr& child =
            CreateOrRetrieveNode(_prefix.append(PathString::PathSeparator).append(component), path);
        // A blank component is trimmed away, and must not make a node its own child.
        if (child.get() != node) node->AddChild(child);
        node = child.get();
      });
      node->SetData(std::move(data));
    }
    _pathsPendingAddition.clear();
    return root;
  }

  // The node shares the text of `whole` when it stands for the whole of that path.
  const NodePtr& CreateOrRetrieveNode(std::string_view text, const PathString& whole) {
    _normalized.assign(text);
    // A prefix of a path that ends in a visible character is already in its form.
    const char last = _normalized.back();
    if (last <= ' ' || last > '~') PathString::Normalize(_normalized);
    if (const auto found = _nodes.find(std::string_view(_normalized)); found != _nodes.end()) {
      return found->second;
    }
    const PathString path = whole == std::string_view(_normalized) ? whole : _normalized;
    return _nodes.emplace(path, std::make_shared<PathNode<T>>(path)).first->second;
  }

  NodeMap _nodes;
  // Removed nodes that are still the parents of mapped ones.
  std::unordered_set<NodePtr> _detachedParents;
  Base::OrderedMap<PathString, T> _pathsPendingAddition;
  std::vector<PathString> _pathsPendingRemoval;
  // Reused, so that looking a node up allocates nothing.
  std::string _prefix;
  std::string _normalized;
};

}  // namespace Vell::Debugging::Menu
