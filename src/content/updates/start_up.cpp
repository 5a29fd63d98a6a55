// Plugs content updates into every initialisation of the content system.

#include <utility>

#include "content/delivery/bundle_cache.h"
#include "content/delivery/initialization.h"
#include "content/updates/content_update_debug.h"
#include "content/updates/depot_runtime_data.h"
#include "content/updates/remote_catalog_utils.h"
#include "platform/base/errors.h"
#include "platform/engine/application.h"

namespace Vantory {
namespace {

Handle<RuntimeDataPtr> LoadRuntimeData(const LocationPtr& packaged) {
  return StartOperation<LoadDepotRuntimeData>(packaged);
}

// Only at the process's first initialisation, since a later one may find bundles of the cache
// loaded. A flag that is set during a session waits for the next start.
Base::Task<> ClearCacheIfAsked(Operation& initialization) {
  static bool isFirst = true;
  if (!std::exchange(isFirst, false) || !ContentUpdateDebugUtils::ClearCacheOnBootEnabled()) {
    co_return;
  }
  const BundleCache cache = BundleCache::Default();
  try {
    co_await initialization.InBackground([&] { cache.ClearAll(); });
  } catch (const Base::IoError& error) {
    Diagnostics::LogError(error.what());
  }
  ContentUpdateDebugUtils::RemoveClearCacheOnBootEnabledFlag();
}

void PlugIn() {
  InitializationHooks::Instance() = {LoadRuntimeData, ClearCacheIfAsked,
                                     RemoteCatalogUtils::SetCurrentLocationMap};
}

TIDEWELL_ON_STARTUP(PlugIn);
TIDEWELL_ON_STARTUP(RemoteCatalogDebugUtils::HookUpCrossAssemblyHooks);

}  // namespace
}  // namespace Vantory
