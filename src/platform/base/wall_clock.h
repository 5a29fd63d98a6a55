#pragma once

#include <chrono>
#include <string>

// Dates and times. Safe from any thread.
namespace Base {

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
