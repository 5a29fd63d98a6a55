#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "debugmenu/model/debug_menu_tree.h"
#include "debugmenu/model/path_meta_data.h"

namespace Vell::Debugging::Menu {

// Gives the order in which a window lists a node's children: by sort order, then by path. A path's
// sort order is read once, when it is first listed.
class DebugMenuPathNodeSorter {
 public:
  // The provider must outlive the sorter.
  explicit DebugMenuPathNodeSorter(const PathMetaDataProvider& metaDataProvider)
      : _metaDataProvider(metaDataProvider) {}

  std::vector<std::shared_ptr<DebugMenuNode>> CreateSortedChildrenList(const DebugMenuNode& node);

 private:
  static constexpr int UnassignedInitialSortOrder = 10000;

  void AssignSortOrders(const DebugMenuNode& node);
  int FindSortOrder(const PathString& childPath) const;

  const PathMetaDataProvider& _metaDataProvider;
  std::unordered_map<PathString, int> _knownSortOrders;
};

}  // namespace Vell::Debugging::Menu
