#include "debugmenu/host/path_node_sorter.h"

#include <algorithm>
#include <utility>

namespace Vell::Debugging::Menu {

std::vector<std::shared_ptr<DebugMenuNode>> DebugMenuPathNodeSorter::CreateSortedChildrenList(
    const DebugMenuNode& node) {
  AssignSortOrders(node);
  std::vector children(node.Children().begin(), node.Children().end());
  std::ranges::sort(children, {}, [this](const auto& child) {
    return std::pair(_knownSortOrders.at(child->Path()), child->Path().StringValue());
  });
  return children;
}

void DebugMenuPathNodeSorter::AssignSortOrders(const DebugMenuNode& node) {
  for (const auto& child : node.Children()) {
    const auto [known, isNew] = _knownSortOrders.try_emplace(child->Path());
    if (isNew) known->second = FindSortOrder(child->Path());
  }
}

int DebugMenuPathNodeSorter::FindSortOrder(const PathString& childPath) const {
  return _metaDataProvider.GetSortOrder(childPath, UnassignedInitialSortOrder);
}

}  // namespace Vell::Debugging::Menu
