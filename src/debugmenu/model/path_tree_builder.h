#pragma once

#include <memory>
#include <string>
#include <string_view>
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

  using NodeMap = Base::OrderedMap<PathString, NodePtr, PathString::Hash>;

  // Every node that was made and has not been removed.
  const NodeMap& PathNodeMapping() const { return _nodes; }

  // Writes into `text` the path of the node that a path's data goes to: its components, each after
  // one separator, in the form of a path. It is the path itself unless that has doubled separators
  // ("/a//b") or ends in one ("/a/", "/a /" whose node is "/a"): several paths may share a node.
  static void NodePathOf(const PathString& path, std::string& text) {
    text.clear();
    path.ForEachComponent([&](std::string_view component) {
      text.append(PathString::PathSeparator).append(component);
    });
    if (text.empty()) text = PathString::RootPath;
    ToNodePath(text);
  }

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
    _root = nullptr;
    _lastNodes.clear();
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
    if (!_pathsPendingRemoval.empty()) _lastNodes.clear();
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
    if (!_root) _root = CreateOrRetrieveNode(PathString::RootPath, PathString());
    for (auto& [path, data] : _pathsPendingAddition) {
      PathNode<T>* node = _root.get();
      _prefix.clear();
      std::size_t depth = 0;
      path.ForEachComponent([&](std::string_view component) {
        const std::size_t start = _prefix.size();
        _prefix.append(PathString::PathSeparator).append(component);
        const NodePtr& child = PrefixNode(depth++, start, path);
        // A blank component is trimmed away, and must not make a node its own child.
        if (child.get() != node) node->AddChild(child);
        node = child.get();
      });
      _lastNodes.resize(depth);
      _lastPrefix = _prefix;
      node->SetData(std::move(data));
    }
    _pathsPendingAddition.clear();
    return _root;
  }

  // The node of the prefix that ends with the component which begins at `start`. Most paths begin
  // as the one before them did, and the nodes of what they share are not looked up again.
  const NodePtr& PrefixNode(std::size_t depth, std::size_t start, const PathString& whole) {
    if (depth < _lastNodes.size() && _lastNodes[depth].Length == _prefix.size() &&
        _lastPrefix.compare(start, _prefix.size() - start, _prefix, start) == 0) {
      return _lastNodes[depth].Node;
    }
    _lastNodes.resize(depth);
    return _lastNodes
        .emplace_back(PrefixAndNode{_prefix.size(), CreateOrRetrieveNode(_prefix, whole)})
        .Node;
  }

  // The node shares the text of `whole` when it stands for the whole of that path.
  const NodePtr& CreateOrRetrieveNode(std::string_view text, const PathString& whole) {
    _normalized.assign(text);
    ToNodePath(_normalized);
    if (const auto found = _nodes.find(std::string_view(_normalized)); found != _nodes.end()) {
      return found->second;
    }
    const PathString path = whole == std::string_view(_normalized) ? whole : _normalized;
    return _nodes.try_emplace(path, std::make_shared<PathNode<T>>(path)).first->second;
  }

  // Puts the separators and components of a prefix of a path in the form of a path.
  static void ToNodePath(std::string& prefix) {
    // One that ends in a visible character is in that form already.
    const char last = prefix.back();
    if (last <= ' ' || last > '~') PathString::Normalize(prefix);
  }

  struct PrefixAndNode {
    std::size_t Length = 0;
    NodePtr Node;
  };

  NodeMap _nodes;
  NodePtr _root;
  // The nodes of the path that was added last, from the top down, and its text; until a node is
  // removed, each is the one that its prefix maps to.
  std::vector<PrefixAndNode> _lastNodes;
  std::string _lastPrefix;
  // Removed nodes that are still the parents of mapped ones.
  std::unordered_set<NodePtr> _detachedParents;
  Base::OrderedMap<PathString, T> _pathsPendingAddition;
  std::vector<PathString> _pathsPendingRemoval;
  // Reused, so that looking a node up allocates nothing.
  std::string _prefix;
  std::string _normalized;
};

}  // namespace Vell::Debugging::Menu
