#pragma once

#include <algorithm>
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
    const auto start = [locations, onLoaded](std::size_t i) -> OperationHandle {
      const Handle<T> load(ProvideResource(locations[i]));
      if (onLoaded) {
        load.OnCompleted([onLoaded](const Handle<T>& done) {
          if (done.Succeeded()) onLoaded(done.Result());
        });
      }
      return load;
    };
    // As many as may be unfinished at once start before the group does.
    std::vector<OperationHandle> first;
    for (std::size_t i = 0; i < std::min(locations.size(), Operation::MostStartedAtOnce); ++i) {
      first.push_back(start(i));
    }
    return RunOperation<std::vector<T>>(
        "Group",
        [count = locations.size(), start, first](Operation& self) -> Base::Task<std::vector<T>> {
          const std::vector<OperationHandle> loads =
              co_await self.RequireInTurn(count, start, first);
          std::vector<T> results;
          results.reserve(loads.size());
          for (const OperationHandle& load : loads) results.push_back(Handle<T>(load).Result());
          co_return results;
        });
  }

  // Who hears of the bundles' memory. Never null: without one it is a reporter that does nothing.
  static std::shared_ptr<IExternalAllocationReporter> ExternalAllocationReporter();
  static void SetExternalAllocationReporter(std::shared_ptr<IExternalAllocationReporter> reporter);
};

}  // namespace Vantory
