#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/delivery/request_options.h"
#include "content/resources/resource_locator.h"
#include "platform/base/json_record.h"

namespace Vantory {

// A location as the runtime data has it.
struct LocationRecord {
  // The result types that a record can name.
  static constexpr auto TextType = "Text";
  static constexpr auto CatalogType = "Catalog";

  std::vector<std::string> Keys;  // The first is its address.
  std::string InternalId;
  std::string Provider;
  std::vector<std::string> Dependencies;  // Keys of other records.
  std::string ResultType = TextType;
  TIDEWELL_JSON_RECORD(Keys, InternalId, Provider, Dependencies, ResultType)
};

// What the content system starts from. It ships inside the application.
struct RuntimeData {
  // The main catalog's key and locator id.
  static constexpr auto MainCatalogKey = "VantoryMainContentCatalog";

  // Raises a FormatError, also for a stored copy that does not match its checksum. Any thread.
  static RuntimeData Parse(std::string_view text);

  // A location from which the record is loaded.
  static LocationPtr LocationAt(std::string internalId);

  std::string ToText() const;

  // The locator "CatalogLocator". Raises a FormatError for a record without a key, or with a
  // dependency that is unknown or has dependencies itself.
  std::shared_ptr<LocationMap> CreateLocationMap() const;

  std::string BuildTarget;
  std::string SettingsHash;  // Tells one build of the application from another.
  int MaxConcurrentWebRequests = 16;
  bool DisableCatalogUpdateOnStart = true;
  RequestOptions CatalogRequests;
  std::vector<LocationRecord> CatalogLocations;
  TIDEWELL_JSON_RECORD(BuildTarget, SettingsHash, MaxConcurrentWebRequests,
                       DisableCatalogUpdateOnStart, CatalogRequests, CatalogLocations)
};

}  // namespace Vantory
