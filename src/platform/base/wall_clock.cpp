/*
 * Reads the system clock and turns moments and durations into text. Local fields come from the C
 * library's time zone conversion, cached per thread for the current second. A moment is stored in
 * UTC beside its offset, and the two are added only for display, where ICU supplies the culture's
 * pattern. Durations use plain arithmetic and no culture.
 */
#include "platform/base/wall_clock.h"

#include <time.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/base/culture.h"
#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Base {
namespace {

namespace chrono = std::chrono;

tm ToLocal(time_t seconds) {
  tm fields{};
  ::localtime_r(&seconds, &fields);
  return fields;
}

icu::UnicodeString DateTimePattern(const Culture& culture, UErrorCode& status) {
  // The culture with an empty name has a fixed pattern; for others, the "j" below asks for the
  // locale's own hour cycle.
  if (culture.Name.empty()) return u"MM/dd/yyyy HH:mm:ss";
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(culture.Name.c_str(), status));
  return generator ? generator->getBestPattern(u"yMdjms", status) : icu::UnicodeString();
}

}  // namespace

LocalTime LocalTime::Now() {
  thread_local struct {
    time_t Second = -1;
    LocalTime Time;
  } last;

  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec != last.Second) {
    const tm t = ToLocal(now.tv_sec);
    // tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    last = {now.tv_sec, {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec}};
  }
  LocalTime time = last.Time;
  time.Millisecond = static_cast<int>(now.tv_nsec / 1'000'000);
  return time;
}

DateTimeOffset DateTimeOffset::Now() {
  const auto now = chrono::system_clock::now();
  return {now, chrono::minutes(ToLocal(chrono::system_clock::to_time_t(now)).tm_gmtoff / 60)};
}

std::string DateTimeOffset::ToString() const {
  // ICU orders the set-up of its shared data in ways that a race detector cannot see.
  static std::mutex mutex;
  const std::lock_guard lock(mutex);

  const Culture& culture = Culture::Current();
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale(culture.Name.c_str());
  icu::SimpleDateFormat format(DateTimePattern(culture, status), locale, status);
  if (U_FAILURE(status)) throw ApplicationError(u_errorName(status));
  // The offset is added to the time itself, so the formatter must not shift it again by the
  // machine's zone.
  format.setTimeZone(*icu::TimeZone::getGMT());

  const auto shown = chrono::floor<chrono::milliseconds>(Utc.time_since_epoch()) + Offset;
  icu::UnicodeString formatted;
  std::string text;
  format.format(static_cast<UDate>(shown.count()), formatted).toUTF8String(text);
  // The sign is written apart, since zero hours could not carry it: -30 minutes gives "-00:30".
  const auto minutes = std::abs(Offset.count());
  return Format("{0} {1}{2:00}:{3:00}", text, Offset.count() < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
}

std::string TimeSpanText(TimeSpan span) {
  constexpr int TicksPerSecond = 10'000'000;
  // Dividing before taking the absolute value keeps the most negative span from overflowing.
  // 90,061.5 seconds are 25 hours, 1 minute and 1.5 seconds, shown as "1.01:01:01.5000000".
  const auto ticks = std::abs(span.count() / 100);
  const auto seconds = ticks / TicksPerSecond;
  const auto hours = seconds / 3600;

  std::string text = span.count() < 0 ? "-" : "";
  if (hours >= 24) text += Format("{0}.", hours / 24);
  text += Format("{0:00}:{1:00}:{2:00}", hours % 24, seconds / 60 % 60, seconds % 60);
  if (ticks % TicksPerSecond != 0) text += Format(".{0:0000000}", ticks % TicksPerSecond);
  return text;
}

}  // namespace Base
