/*
 * Passes the call on to RuntimeProperties, so that callers need not include that header
 * themselves.
 */
#include "content/assets/vantory_internal_hooks.h"

#include "content/resources/runtime_properties.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

void VantoryInternalHooks::ClearCachedPropertyValues() {
  Vantory::RuntimeProperties::ClearCachedPropertyValues();
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
