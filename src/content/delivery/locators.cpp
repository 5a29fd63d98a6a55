/*
 * Keeps one process-wide list of locator records and answers key lookups by asking the locators in
 * the order of that list. Adding and finding go by locator id, which keeps ids unique.
 */
#include "content/delivery/locators.h"

#include <algorithm>
#include <iterator>

#include "platform/base/immortal.h"

namespace Vantory {
namespace {

std::vector<LocatorRecord>& Records() {
  static Base::Immortal<std::vector<LocatorRecord>> records;
  return *records;
}

LocatorRecord* Find(std::string_view locatorId) {
  const auto found = std::ranges::find_if(
      Records(), [&](const auto& record) { return record.Locator->LocatorId() == locatorId; });
  return found == Records().end() ? nullptr : &*found;
}

}  // namespace

InvalidKeyError::InvalidKeyError(std::string_view key, const Reflection::Type* type)
    : std::runtime_error("The catalogs have no " + (type ? type->Name() : "content") +
                         " under the key \"" + std::string(key) + "\".") {}

const std::vector<LocatorRecord>& LocatorRecords() { return Records(); }

const LocatorRecord* FindLocatorRecord(std::string_view locatorId) { return Find(locatorId); }

void AddResourceLocator(LocatorRecord record) {
  // Find dereferences the locator of each record it passes, so a null one must not get into the
  // list.
  if (!record.Locator) throw std::invalid_argument("The record has no locator.");
  // A replacement takes over the old record's place, so the lookup order stays as it was. A new id
  // goes to the end.
  LocatorRecord* const previous = Find(record.Locator->LocatorId());
  (previous ? *previous : Records().emplace_back()) = std::move(record);
}

void ClearResourceLocators() { Records().clear(); }

// Duplicates stay: a key that two locators know gives the locations of both, the earlier locator's
// first, and callers that take the front get that one.
LocationList Locate(std::string_view key, const Reflection::Type* type) {
  LocationList locations;
  for (const LocatorRecord& record : Records()) {
    std::ranges::move(record.Locator->Locate(key, type), std::back_inserter(locations));
  }
  return locations;
}

LocationList RequireLocations(std::string_view key, const Reflection::Type* type) {
  LocationList locations = Locate(key, type);
  if (locations.empty()) throw InvalidKeyError(key, type);
  return locations;
}

}  // namespace Vantory
