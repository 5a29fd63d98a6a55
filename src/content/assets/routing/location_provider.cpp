/*
 * Resolves keys to resource locations through one map shared by all callers.
 * SetupLocationMapForLocator enters the locator's keys without their locations, and a lookup fills
 * in a key's list on first use. Keys that the map lacks go to the content system. The Provide
 * functions look a key up only once a map exists, while FindLocation also works before that.
 */
#include "content/assets/routing/location_provider.h"

#include <unordered_map>
#include <utility>

#include "content/delivery/locators.h"
#include "logging/api/vell_log.h"
#include "logging/core/log_category.h"
#include "platform/base/errors.h"
#include "platform/base/immortal.h"
#include "platform/base/unicode.h"

namespace Packages::Vell::Corvay::VantoryAssets::Runtime {
namespace {

using SharedLocations = AssetResourceLocationSynchProvider::SharedLocations;
using Vantory::LocationList;

struct KeyMap {
  Vantory::LocatorPtr Locator;

  // The keys are the locator's. A list is filled in when it is first asked for, so that a large
  // catalog does not have to make all its locations in one frame.
  std::unordered_map<std::string_view, SharedLocations, Base::IgnoreCaseHash, Base::IgnoreCaseEqual>
      Locations;
};

KeyMap& TheMap() {
  static Base::Immortal<KeyMap> map;
  return *map;
}

SharedLocations Share(LocationList locations) {
  return std::make_shared<const LocationList>(std::move(locations));
}

SharedLocations FindInMap(std::string_view key) {
  const auto found = TheMap().Locations.find(key);
  // Null means that the map lacks the key. A known key without locations gives an empty list
  // instead, so callers don't ask elsewhere for it.
  if (found == TheMap().Locations.end()) return nullptr;
  // Passes on the locator's own spelling, since the caller's may differ in case: a lookup of
  // "hero" that matches "Hero" asks the locator for "Hero".
  if (!found->second) found->second = Share(TheMap().Locator->Locate(found->first));
  return found->second;
}

LocationList AskContentSystem(std::string_view key, const Reflection::Type* type) {
  // Turns a failed lookup into a logged error and an empty list, so callers need not handle an
  // exception for an unknown key.
  try {
    return Vantory::RequireLocations(key, type);
  } catch (const std::exception& error) {
    VELL_LOG_ERROR(Marlo::LogCategory::Assets, "Can't load resource locations, Error: {Message}",
                   std::string_view(error.what()));
    return {};
  }
}

}  // namespace

void AssetResourceLocationSynchProvider::SetupLocationMapForLocator(Vantory::LocatorPtr locator) {
  // Read before the locator is moved into the map below.
  const std::vector<std::string_view> keys = locator->Keys();
  TheMap() = {std::move(locator)};
  TheMap().Locations.reserve(keys.size());
  // Each key starts with a null list, which marks it as not yet looked up.
  for (const std::string_view key : keys) TheMap().Locations.try_emplace(key);
}

void AssetResourceLocationSynchProvider::RequireLocationMap() {
  if (TheMap().Locator) return;
  throw Base::InvalidOperationError("No key can be looked up until the asset system is ready.");
}

SharedLocations AssetResourceLocationSynchProvider::ProvideResourceLocationsForKey(
    std::string_view key, const Reflection::Type* type) {
  RequireLocationMap();
  SharedLocations all = FindInMap(key);
  // The content system is given the type itself, so its result needs no filtering here.
  if (!all) return Share(AskContentSystem(key, type));
  if (!type) return all;
  // Filters a copy, because the list in the map is shared with other callers. If one of a key's 3
  // locations fits, the caller gets a new list of 1 and the map keeps all 3.
  LocationList ofType = *all;
  std::erase_if(ofType, [type](const auto& location) { return !location->IsOfType(type); });
  return Share(std::move(ofType));
}

// Joins the results in the order of the keys and keeps duplicates, so a location found under two
// keys appears twice.
LocationList AssetResourceLocationSynchProvider::ProvideResourceLocationsForKeyList(
    const std::vector<std::string>& keys, const Reflection::Type* type) {
  LocationList locations;
  for (const std::string& key : keys) {
    const SharedLocations more = ProvideResourceLocationsForKey(key, type);
    locations.insert(locations.end(), more->begin(), more->end());
  }
  return locations;
}

Vantory::LocationPtr AssetResourceLocationSynchProvider::FindLocation(std::string_view key) {
  // Before a map is set up it has no entries, so this misses and the content system is asked.
  SharedLocations locations = FindInMap(key);
  if (!locations) locations = Share(Vantory::Locate(key));
  return locations->empty() ? nullptr : locations->front();
}

}  // namespace Packages::Vell::Corvay::VantoryAssets::Runtime
