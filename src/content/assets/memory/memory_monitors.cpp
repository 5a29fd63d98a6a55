/*
 * Looks up the installed instance provider on each call and stores nothing, so a newly installed
 * provider is used from the next call on. Both getters go through one helper, which throws where
 * InstanceFactory would return null.
 */
#include "content/assets/memory/memory_monitors.h"

#include "content/delivery/instances.h"
#include "platform/base/errors.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

std::shared_ptr<IInstanceMemoryMonitor> RequireInstanceFactory() {
  if (auto factory = AssetMemoryMonitor::InstanceFactory()) return factory;
  throw Base::NullReferenceError("The installed instance provider counts no memory.");
}

}  // namespace

std::shared_ptr<IInstanceMemoryMonitor> AssetMemoryMonitor::InstanceFactory() {
  // The cast also gives null when no provider is installed.
  return std::dynamic_pointer_cast<IInstanceMemoryMonitor>(Vantory::InstanceProvider());
}

std::shared_ptr<Vantory::IExternalAllocationReporter> AssetMemoryMonitor::AllocationReporter()
    const {
  return RequireInstanceFactory()->ExternalAllocationReporter();
}

IAllocationMonitor& AssetMemoryMonitor::AllocationMonitor() const {
  return RequireInstanceFactory()->AllocationMonitor();
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
