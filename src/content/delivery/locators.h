#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/resources/resource_locator.h"

// The locators that keys are looked up in. Main thread only.
namespace Vantory {

// No catalog has the key, or none has it for the type that was asked for.
class InvalidKeyError : public std::runtime_error {
 public:
  explicit InvalidKeyError(std::string_view key, const Reflection::Type* type = nullptr);
};

struct LocatorRecord {
  LocatorPtr Locator;
  std::string LocalHash;        // Empty for a packaged catalog.
  LocationPtr CatalogLocation;  // Null for a locator that is not a catalog's.
};

// In the order in which they were added.
const std::vector<LocatorRecord>& LocatorRecords();

// The record whose locator has that id, or null. Valid until the locators change.
const LocatorRecord* FindLocatorRecord(std::string_view locatorId);

// Adds a locator, or replaces the one with the same id.
void AddResourceLocator(LocatorRecord record);
void ClearResourceLocators();

// The key's locations in every locator: those of that type, or with null all. Empty when unknown.
LocationList Locate(std::string_view key, const Reflection::Type* type = nullptr);

// The same, but raises an InvalidKeyError when there are none.
LocationList RequireLocations(std::string_view key, const Reflection::Type* type = nullptr);

}  // namespace Vantory
