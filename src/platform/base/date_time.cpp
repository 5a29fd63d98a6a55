/*
 * Reads and writes dates and times in a culture's form, and takes the current time with its local
 * offset. Parsing peels a date, then a time, then a zone offset off the front of the text, and
 * adds up what it found. ICU works on a calendar fixed to GMT throughout, so a count of
 * milliseconds stands for what a local clock shows, and only LocalOffsetAt consults the system's
 * time zone. A Dates object holds a process-wide lock for as long as it lives.
 */
#include "platform/base/date_time.h"

#include <time.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace Base {
namespace {

using Milliseconds = std::chrono::milliseconds;
using Patterns = std::vector<icu::UnicodeString>;

// The locale data has no-break spaces where people type plain ones.
icu::UnicodeString WithPlainSpaces(icu::UnicodeString text) {
  return text.findAndReplace(u"\u202F", u" ").findAndReplace(u"\u00A0", u" ");
}

// ICU's warnings, such as the one for falling back on default locale data, count as success.
void Check(UErrorCode status) {
  if (U_FAILURE(status)) throw ApplicationError(u_errorName(status));
}

tm LocalFields(time_t seconds) {
  tm fields{};
  ::localtime_r(&seconds, &fields);
  return fields;
}

std::chrono::minutes LocalOffsetAt(Milliseconds utc) {
  // Rounds down, also before 1970: one millisecond before the epoch belongs to second -1, not 0.
  const time_t seconds = std::chrono::floor<std::chrono::seconds>(utc).count();
  return std::chrono::minutes(LocalFields(seconds).tm_gmtoff / 60);
}

Milliseconds ToLocal(Milliseconds utc) { return utc + LocalOffsetAt(utc); }

Milliseconds SinceEpoch(std::chrono::system_clock::time_point moment) {
  return std::chrono::floor<Milliseconds>(moment.time_since_epoch());
}

// Midnight of the local day, as a count on the local clock, so that a time of day can be added to
// it.
Milliseconds Today() {
  return std::chrono::floor<std::chrono::days>(
      ToLocal(SinceEpoch(std::chrono::system_clock::now())));
}

// Reads and writes by a culture's patterns, on a clock without a zone.
class Dates {
 public:
  // A culture without a name works by the patterns of en_US.
  explicit Dates(const Culture& culture)
      : _locale(culture.Name.empty() ? "en_US" : culture.Name.c_str()) {
    UErrorCode status = U_ZERO_ERROR;
    // Some locales default to another calendar, as Thai does to the Buddhist one, and their
    // patterns and years would differ.
    _locale.setKeywordValue("calendar", "gregorian", status);
    _generator.reset(icu::DateTimePatternGenerator::createInstance(_locale, status));
    _format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), _locale, status);
    icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), status);
    // Moves the change from the Julian calendar out of reach, so that days before 1582 are counted
    // as std::chrono counts them.
    calendar.setGregorianChange(std::numeric_limits<UDate>::lowest(), status);
    // Refuses a date such as 30 February, which a lenient calendar would roll over into March.
    calendar.setLenient(false);
    Check(status);
    _format->setCalendar(calendar);
    _format->setBooleanAttribute(UDAT_PARSE_ALLOW_WHITESPACE, false, status);
  }

  // The culture's pattern that shows the skeleton's fields.
  icu::UnicodeString Pattern(const char16_t* skeleton) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = _generator->getBestPattern(skeleton, status);
    Check(status);
    // Parse treats its text the same way, so that text and pattern agree on their spaces.
    return WithPlainSpaces(pattern);
  }

  // Takes the longest match of any pattern, and the separators after it, off the front of the text.
  std::optional<Milliseconds> Pop(icu::UnicodeString& text, const Patterns& patterns) {
    std::optional<Milliseconds> best;
    std::int32_t used = 0;
    for (const icu::UnicodeString& pattern : patterns) {
      icu::ParsePosition position;
      _format->applyPattern(pattern);
      const UDate time = _format->parse(text, position);
      // A pattern that does not match leaves the position at 0. Among matches of equal length the
      // first pattern in the list wins.
      if (position.getIndex() <= used) continue;
      used = position.getIndex();
      best = Milliseconds(static_cast<std::int64_t>(time));
    }
    while (best && (text[used] == u' ' || text[used] == u',')) ++used;
    // With no match `used` is still 0, and the text stays whole for the next attempt.
    text.remove(0, used);
    return best;
  }

  std::string Write(Milliseconds time, const icu::UnicodeString& pattern) {
    icu::UnicodeString text;
    std::string utf8;
    _format->applyPattern(pattern);
    return _format->format(static_cast<UDate>(time.count()), text).toUTF8String(utf8);
  }

 private:
  // ICU orders the set-up of its shared data in ways that a race detector cannot see.
  static inline std::mutex icuMutex;

  // Declared first, so that it is taken before any ICU object is made and released after the last
  // is gone. The mutex is not recursive: a thread must not make a second Dates while it has one.
  const std::lock_guard<std::mutex> _lock{icuMutex};
  icu::Locale _locale;
  std::unique_ptr<icu::DateTimePatternGenerator> _generator;
  std::unique_ptr<icu::SimpleDateFormat> _format;
};

}  // namespace

DateTime DateTime::Parse(std::u16string_view text, const Culture& culture) {
  Dates dates(culture);
  icu::UnicodeString rest = WithPlainSpaces({text.data(), static_cast<std::int32_t>(text.size())});
  rest.trim();
  // The pattern that ends in T lets an ISO date take its separator along: "2026-12-18T08:47"
  // leaves "08:47" for the time.
  const auto date = dates.Pop(
      rest, {dates.Pattern(u"yMd"), dates.Pattern(u"yMMMd"), dates.Pattern(u"yMMMMd"),
             dates.Pattern(u"yMMMMEEEEd"), u"yyyy-MM-dd", u"yyyy-MM-dd'T'", u"yyyy/MM/dd"});
  // The longest match settles between the clocks. Of "8:30 PM" the 24-hour pattern takes only
  // "8:30", and the 12-hour one takes everything, which gives 20:30.
  const auto time =
      dates.Pop(rest, {dates.Pattern(u"Hms"), dates.Pattern(u"Hm"), dates.Pattern(u"hms"),
                       dates.Pattern(u"hm"), u"H:mm:ss.SSS", u"H:mm:ss", u"H:mm"});
  // Read alone, an offset gives the moment at which that zone's clock showed zero.
  const auto zone = time ? dates.Pop(rest, {u"XXX"}) : std::nullopt;
  // Anything left over makes the whole text invalid, even after a good date.
  if (!rest.isEmpty() || !(date || time)) {
    throw FormatError("The text was not recognised as a date and time.");
  }

  // A date alone counts to its midnight, and a time alone counts from midnight of the epoch's
  // first day, so their sum is the full moment.
  const Milliseconds written = (date ? *date : Today()) + time.value_or(Milliseconds(0));
  // For "08:47+01:00" the zone reads as minus one hour, so the sum is 07:47 in UTC, which then
  // moves to the local clock.
  return {decltype(Time)(zone ? ToLocal(written + *zone) : written)};
}

std::string DateTime::ToString(const Culture& culture) const {
  Dates dates(culture);
  // The j in the skeleton asks for the hour in the locale's own cycle, of 12 or 24 hours.
  return dates.Write(Time.time_since_epoch(),
                     culture.Name.empty() ? u"MM/dd/yyyy HH:mm:ss"
                                          : dates.Pattern(u"yMd") + u" " + dates.Pattern(u"jms"));
}

LocalTime LocalTime::Now() {
  thread_local struct {
    time_t Second = -1;
    LocalTime Time;
  } last;

  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Within one second only the milliseconds change, so the fields from the last conversion still
  // hold. The initial -1 makes a thread's first call convert.
  if (now.tv_sec != last.Second) {
    const tm t = LocalFields(now.tv_sec);
    last = {now.tv_sec, {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec}};
  }
  LocalTime time = last.Time;
  time.Millisecond = static_cast<int>(now.tv_nsec / 1'000'000);
  return time;
}

DateTimeOffset DateTimeOffset::Now() {
  const auto now = std::chrono::system_clock::now();
  return {now, LocalOffsetAt(SinceEpoch(now))};
}

std::string DateTimeOffset::ToString() const {
  // The time is shown as the clocks at that offset had it, not as the local zone has it now.
  const DateTime shown{decltype(DateTime::Time)(SinceEpoch(Utc) + Offset)};
  // The sign is written on its own, so that -210 minutes become "-03:30".
  const auto minutes = std::abs(Offset.count());
  return Format("{0} {1}{2:00}:{3:00}", shown, Offset.count() < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
}

// Works in ticks of 100 ns and drops what is finer. A span of 90061.5 seconds has 25 full hours,
// and becomes "1.01:01:01.5000000".
std::string TimeSpanText(TimeSpan span) {
  constexpr int TicksPerSecond = 10'000'000;
  // Dividing before taking the absolute value keeps even the lowest count in range.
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
