/*
 * Parses and writes dates under several cultures and compares them with fixed points in time. The
 * time zone and the current culture are state of the whole process, so the tests that depend on
 * them set them first.
 */
#include "platform/base/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/base/errors.h"
#include "platform/base/unicode.h"

namespace Base {
namespace {

using namespace std::chrono;

constexpr local_days FirstOfMay{2024y / May / 1};

TEST(DateTime, ParsesEachCulturesForms) {
  // POSIX counts hours west of Greenwich, so TEST-8 is eight hours ahead of UTC. 01:00Z thus reads
  // as 9:00 local time, and 01:00+02:00, which is 23:00Z of the day before, as 7:00. tzset makes
  // the change take effect.
  setenv("TZ", "TEST-8", true);
  tzset();
  const struct {
    const char* Locale;
    const char16_t* Text;
    milliseconds TimeOfDay;
  } cases[] = {{"en-US", u" 5/1/2024 ", 0h},
               {"en-US", u"May 1, 2024 3:04 PM", 15h + 4min},
               {"en-US", u"Wednesday, May 1, 2024", 0h},
               {"en-GB", u"01/05/2024, 15:04:05", 15h + 4min + 5s},
               {"de-DE", u"01.05.2024 15:04", 15h + 4min},
               {"de-DE", u"1. Mai 2024", 0h},
               {"de-DE", u"2024-05-01T15:04:05.25", 15h + 4min + 5s + 250ms},
               {"zh-CN", u"2024/5/1 下午3:04", 15h + 4min},
               {"en-US", u"2024-05-01T01:00:00Z", 9h},
               {"en-US", u"2024-05-01 01:00:00+02:00", 7h}};
  for (const auto& test : cases) {
    EXPECT_EQ(DateTime::Parse(test.Text, Culture::Named(test.Locale)).Time,
              FirstOfMay + test.TimeOfDay)
        << "case " << &test - cases;
  }
}

TEST(DateTime, RefusesWhatIsNoDate) {
  // The invariant culture puts the month first, so 13/1 has no valid month.
  for (const char16_t* text : {u"", u"42", u"2/30/2024", u"13/1/2024", u"5/1/2024 25:00",
                               u"5/1/2024 or so", u"99999999999-01-01"}) {
    EXPECT_THROW(DateTime::Parse(text, Culture::Invariant()), FormatError);
  }
}

TEST(DateTime, ReadsBackWhatItWrites) {
  const DateTime time{FirstOfMay + 15h + 4min + 5s};
  EXPECT_EQ(time.ToString(Culture::Named("en-US")), "5/1/2024 3:04:05 PM");
  for (const char* locale : {"en-US", "de-DE", "fr-FR", "zh-TW", "ko-KR", "th-TH", "ar-EG"}) {
    const Culture& culture = Culture::Named(locale);
    EXPECT_EQ(DateTime::Parse(ToUtf16(time.ToString(culture)), culture), time) << locale;
  }
}

TEST(DateTimeOffset, ShowsTheClockOfItsZoneInTheCurrentCulture) {
  setenv("TZ", "TEST+3:30", true);
  tzset();
  DateTimeOffset moment = DateTimeOffset::Now();
  // Only the instant is replaced; the offset stays as Now took it from the zone set above. 01:00
  // UTC less 3:30 is 21:30 on the day before.
  moment.Utc = sys_days(2024y / May / 1) + 1h;
  Culture::SetCurrent(Culture::Named("de-DE"));
  EXPECT_EQ(moment.ToString(), "30.4.2024 21:30:00 -03:30");
}

}  // namespace
}  // namespace Base
