#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "debugmenu/model/path_string.h"
#include "platform/base/unicode.h"

namespace Vell::Debugging::Menu {

// One node of a tree of paths. Held by shared_ptr; a node holds its children, not its parent.
template <class T>
class PathNode : public std::enable_shared_from_this<PathNode<T>> {
 public:
  explicit PathNode(PathString path) : _path(std::move(path)) {}

  const PathString& Path() const { return _path; }
  const std::string& ToString() const { return _path.ToString(); }

  // The text after the last separator. Empty when that is blank, as it is for the root.
  std::string_view Name() const {
    const std::string_view text = _path;
    const std::string_view last = text.substr(text.rfind(PathString::PathSeparator) + 1);
    return Base::IsBlank(last) ? std::string_view() : last;
  }

  const T& Data() const { return _data; }
  void SetData(T data) { std::swap(_data, data); }

  std::shared_ptr<PathNode> Parent() const { return _parent.lock(); }
  const std::unordered_set<std::shared_ptr<PathNode>>& Children() const {
    static const std::unordered_set<std::shared_ptr<PathNode>> none;
    return _children ? *_children : none;
  }
  bool IsRoot() const { return _parent.expired(); }
  bool IsLeaf() const { return !_children || _children->empty(); }

  void AddChild(const std::shared_ptr<PathNode>& child) {
    child->_parent = this->weak_from_this();
    if (!_children) _children = std::make_unique<std::unordered_set<std::shared_ptr<PathNode>>>();
    _children->insert(child);
  }

  void RemoveChild(std::shared_ptr<PathNode> child) {
    child->_parent.reset();
    if (_children) _children->erase(child);
  }

 private:
  PathString _path;
  std::weak_ptr<PathNode> _parent;
  // Most nodes are leaves, which then keep no set.
  std::unique_ptr<std::unordered_set<std::shared_ptr<PathNode>>> _children;
  T _data{};
};

}  // namespace Vell::Debugging::Menu
