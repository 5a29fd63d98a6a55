#pragma once

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

class VantoryInternalHooks {
 public:
  // Has the placeholders of load paths evaluated anew, as is needed after the settings that they
  // stand for have changed. Main thread only.
  static void ClearCachedPropertyValues();
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
