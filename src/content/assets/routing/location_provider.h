#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/resources/resource_locator.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {

// The key map: looks keys and labels up at once, ignoring letter case. A key that the map lacks is
// looked up in the content system's other locators. The map outlasts a soft reset. Main thread
// only.
class AssetResourceLocationSynchProvider {
 public:
  using SharedLocations = std::shared_ptr<const Vantory::LocationList>;

  // Replaces the map. Of keys that differ only in letter case, the first wins.
  static void SetupLocationMapForLocator(Vantory::LocatorPtr locator);

  // Raises an InvalidOperationError unless a map has been set up.
  static void RequireLocationMap();

  // The locations of that type, or with null all. An unknown key is logged, and has none. Without
  // a type, a key that was asked for before costs no allocation. Both require the map.
  static SharedLocations ProvideResourceLocationsForKey(std::string_view key,
                                                        const Reflection::Type* type = nullptr);
  static Vantory::LocationList ProvideResourceLocationsForKeyList(
      const std::vector<std::string>& keys, const Reflection::Type* type = nullptr);

  // The first location of a key that may well be unknown, or null. It logs and raises nothing.
  static Vantory::LocationPtr FindLocation(std::string_view key);
};

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
