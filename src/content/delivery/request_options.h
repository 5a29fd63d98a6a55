#pragma once

#include <cstdint>
#include <string>

#include "content/delivery/bundle_cache.h"
#include "content/resources/resource_location.h"
#include "platform/base/json_record.h"

namespace Vantory {

// How hard a file is tried for. A catalog from the server may ask for anything, so a retry count or
// a redirect limit above its maximum counts as that maximum.
struct RequestOptions {
  static constexpr int MaxRetryCount = 5;
  static constexpr int MaxRedirectLimit = 32;

  // The wait before the first retry, which doubles for each later one up to the longest.
  static constexpr double FirstRetryWait = 0.25;
  static constexpr double LongestRetryWait = 4;

  int Timeout = 0;         // Seconds without a byte; 0 for no limit.
  int RetryCount = 0;      // Attempts after the first.
  int RedirectLimit = 32;  // 0 follows none.
  TIDEWELL_JSON_RECORD(Timeout, RetryCount, RedirectLimit)
};

// The extra data of a bundle's location. A change applies to attempts that are queued after it.
struct BundleRequestOptions final : ILocationData, RequestOptions {
  // Raises a FormatError when the hash does not parse.
  BundleVersion VersionAt(const ResourceLocation& location) const;

  // The bytes that loading the bundle would download: 0 when it is packaged or cached.
  std::int64_t ComputeSize(const ResourceLocation& location) const;

  std::string Hash;
  std::int64_t BundleSize = 0;
};

}  // namespace Vantory
