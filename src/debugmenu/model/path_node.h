#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "debugmenu/model/path_string.h"
#include "platform/base/unicode.h"

namespace Vell::Debugging::Menu {

// One node of a tree of paths. Held by shared_ptr; a node holds its children, not its parent.
template <class T>
class PathNode : public std::enable_shared_from_this<PathNode<T>> {
 public:
  explicit PathNode(PathString path) : _path(std::move(path)) {}

  const PathString& Path() const { return _path; }
  std::string ToString() const { return _path.ToString(); }

  // The text after the last separator. Empty when that is blank, as it is for the root.
  std::string_view Name() const {
    const std::string_view text = _path;
    const std::string_view last = text.substr(text.rfind(PathString::PathSeparator) + 1);
    return Base::IsBlank(last) ? std::string_view() : last;
  }

  const T& Data() const { return _data; }
  void SetData(T data) { std::swap(_data, data); }

  std::shared_ptr<PathNode> Parent() const { return _parent.lock(); }

  // Each child once, in no particular order.
  const std::vector<std::shared_ptr<PathNode>>& Children() const {
    static const std::vector<std::shared_ptr<PathNode>> none;
    return _children ? *_children : none;
  }
  bool IsRoot() const { return _parent.expired(); }
  bool IsLeaf() const { return !_children || _children->empty(); }

  // A child has one parent: adding it here takes it from the one it had. Adding a child that is
  // here already changes nothing.
  void AddChild(const std::shared_ptr<PathNode>& child) {
    const std::shared_ptr<PathNode> parent = child->Parent();
    if (parent.get() == this) return;
    if (parent) parent->RemoveChild(child);
    child->_parent = this->weak_from_this();
    if (child->_listings > 0 && std::ranges::find(Children(), child) != Children().end()) return;
    if (!_children) _children = std::make_unique<std::vector<std::shared_ptr<PathNode>>>();
    _children->push_back(child);
    ++child->_listings;
  }

  void RemoveChild(std::shared_ptr<PathNode> child) {
    child->_parent.reset();
    if (!_children) return;
    const auto found = std::ranges::find(*_children, child);
    if (found == _children->end()) return;
    // The order of the children means nothing, so the last one takes the gap.
    *found = std::move(_children->back());
    _children->pop_back();
    --child->_listings;
  }

 private:
  PathString _path;
  std::weak_ptr<PathNode> _parent;
  // A vector rather than a set: most nodes are leaves, which keep none. A child whose parent is
  // this node is listed already, so adding it again needs no search.
  std::unique_ptr<std::vector<std::shared_ptr<PathNode>>> _children;
  // How many nodes have listed this one and not let it go; a node that no longer lives may still
  // count. A new node is listed nowhere, so adding it needs no search.
  int _listings = 0;
  T _data{};
};

}  // namespace Vell::Debugging::Menu
