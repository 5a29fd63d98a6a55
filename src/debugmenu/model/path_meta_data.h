#pragma once

#include <unordered_map>

#include "debugmenu/model/path_string.h"

namespace Vell::Debugging::Menu {

class PathMetaDataProvider {
 public:
  virtual ~PathMetaDataProvider() = default;

  // Where the path goes among its siblings: the lower, the earlier.
  virtual int GetSortOrder(const PathString& path, int defaultValue = 0) const = 0;
};

class PathMetaDataRegistry final : public PathMetaDataProvider {
 public:
  // Replaces an earlier order of the path.
  void AddSortOrder(const PathString& path, int order) { _sortOrders[path] = order; }

  int GetSortOrder(const PathString& path, int defaultValue = 0) const override {
    const auto found = _sortOrders.find(path);
    return found == _sortOrders.end() ? defaultValue : found->second;
  }

 private:
  std::unordered_map<PathString, int> _sortOrders;
};

}  // namespace Vell::Debugging::Menu
