#pragma once

#include <chrono>
#include <compare>
#include <string>
#include <string_view>

#include "platform/base/culture.h"

// Dates and times. Safe from any thread.
namespace Base {

// A day of the Gregorian calendar and a time on the local clock.
struct DateTime {
  // Reads a date, a time or both, written in the culture's way or as in ISO 8601. A time alone is
  // today's, and one with a zone offset is moved to the local zone. Raises a FormatError for any
  // other text.
  static DateTime Parse(std::u16string_view text, const Culture& culture = Culture::Current());

  // The culture's short date and its time to the second.
  std::string ToString(const Culture& culture = Culture::Current()) const;

  bool operator==(const DateTime&) const = default;
  // By the count, since libc++ 16 has no three-way comparison of time points.
  std::strong_ordering operator<=>(const DateTime& other) const {
    return Time.time_since_epoch().count() <=> other.Time.time_since_epoch().count();
  }

  std::chrono::local_time<std::chrono::milliseconds> Time;
};

// What the user's calendar and clock show.
struct LocalTime {
  // Cheap enough for every line of a log: a thread consults the time zone once a second.
  static LocalTime Now();

  int Year = 1;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// A moment, and how far the clocks where it was taken were ahead of UTC.
struct DateTimeOffset {
  static DateTimeOffset Now();

  // In the current culture's form. The invariant one is "12/18/2026 08:47:26 +01:00".
  std::string ToString() const;

  std::chrono::system_clock::time_point Utc;
  std::chrono::minutes Offset{};
};

using TimeSpan = std::chrono::nanoseconds;

// As [-][d.]hh:mm:ss[.fffffff], in every culture.
std::string TimeSpanText(TimeSpan span);

}  // namespace Base
