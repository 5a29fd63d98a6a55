#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/resources/allocation_reporter.h"
#include "content/resources/composite_operations.h"
#include "content/resources/resource_provider.h"

namespace Vantory {

// Hands locations to their providers. Main thread only.
class ResourceManager {
 public:
  // Adds a provider, or replaces the one with that id.
  static void AddProvider(std::string_view providerId, std::shared_ptr<IResourceProvider> provider);

  // Null when there is none.
  static std::shared_ptr<IResourceProvider> FindProvider(std::string_view providerId);

  // Loads the location, or joins its load where the provider shares them. Never throws.
  static OperationHandle ProvideResource(const LocationPtr& location,
                                         FailureReport report = FailureReport::Reported);

  // Loads them all, as a group. What did load stays loaded until the handle is released, even when
  // the group fails.
  template <class T>
  static Handle<std::vector<T>> ProvideResources(const LocationList& locations,
                                                 std::function<void(const T&)> onLoaded = nullptr) {
    std::vector<OperationHandle> loads;
    loads.reserve(locations.size());
    for (const LocationPtr& location : locations) loads.push_back(ProvideResource(location));
    return GroupOperation<T>(std::move(loads), std::move(onLoaded));
  }

  // Who hears of the bundles' memory. Never null: without one it is a reporter that does nothing.
  static std::shared_ptr<IExternalAllocationReporter> ExternalAllocationReporter();
  static void SetExternalAllocationReporter(std::shared_ptr<IExternalAllocationReporter> reporter);
};

}  // namespace Vantory
