#pragma once

#include <chrono>
#include <compare>
#include <string>
#include <string_view>

#include "platform/base/culture.h"

namespace Base {

// A day of the Gregorian calendar and a time on the local clock. Safe from any thread.
struct DateTime {
  // Reads a date, a time or both, written in the culture's way or as in ISO 8601. A time alone is
  // today's, and one with a zone offset is moved to the local zone. Raises a FormatError for any
  // other text.
  static DateTime Parse(std::u16string_view text, const Culture& culture = Culture::Current());

  // The culture's short date and its time to the second.
  std::string ToString(const Culture& culture = Culture::Current()) const;

  auto operator<=>(const DateTime&) const = default;

  std::chrono::local_time<std::chrono::milliseconds> Time;
};

}  // namespace Base
