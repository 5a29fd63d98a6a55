#pragma once

#include <functional>
#include <memory>

#include "content/delivery/runtime_data.h"
#include "content/resources/operation.h"
#include "content/resources/resource_locator.h"

// Starting the content system. Main thread only.
namespace Vantory {

// Loads the runtime data and the main catalog, and gives that catalog's locator. It also sets the
// web-request queue's limit from the runtime data. Every call returns a reference of its own to the
// same initialisation, except that one which has failed is started again.
Handle<LocatorPtr> InitializeAsync();

bool HasStartedInitialization();

// The initialisation while it is under way, or an invalid handle. Not the caller's to release.
OperationHandle PendingInitialization();

// Forgets the initialisation and every locator, so that the next initialisation does all its steps
// again. What is loaded stays loaded.
void Reset();

using RuntimeDataPtr = std::shared_ptr<RuntimeData>;

// Where a higher layer takes part in every initialisation. Each may be empty.
struct InitializationHooks {
  static InitializationHooks& Instance();

  // In place of the plain load of the packaged runtime data.
  std::function<Handle<RuntimeDataPtr>(const LocationPtr& packaged)> LoadRuntimeData;

  // When the bundle cache is ready, and before anything is loaded from it.
  std::function<Base::Task<>(Operation& initialization)> PrepareBundleCache;

  // With the runtime data's locations.
  std::function<void(const IResourceLocator&)> UseCatalogLocations;
};

}  // namespace Vantory
