/*
 * Checks the conversions between the WallTime clock and text: whole-second UTC stamps, parsing of
 * internet date-times with offsets and fractions, refusal of malformed or out-of-range text, and
 * local stamps under a forced time zone. The helper `at` builds an instant from a calendar date
 * and a time of day, and `reference` anchors most cases, so each expectation names one fixed
 * moment.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "formats/time_text.hpp"

namespace ferrolink {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// sys_days gives midnight of the date in UTC; duration_cast then converts the offset to WallTime's
// tick, truncating anything finer than that tick.
WallTime at(year_month_day date, nanoseconds sinceMidnight = {}) {
    return WallTime(sys_days(date)) + duration_cast<WallTime::duration>(sinceMidnight);
}

const WallTime reference = at(December / 3 / 2026, 22h + 5min);

TEST(TimeTextTest, FormatsUTCWithWholeSeconds) {
    EXPECT_EQ(iso8601UTC(reference), "2026-12-03T22:05:00Z");
    // 999ms past the minute still prints :00, so the formatter drops the fraction instead of
    // rounding it up.
    EXPECT_EQ(iso8601UTC(reference + 999ms), "2026-12-03T22:05:00Z");
    EXPECT_EQ(iso8601UTC(at(January / 1 / 1970)), "1970-01-01T00:00:00Z");
    // One millisecond before the epoch prints 23:59:59 of the day before, so negative instants go
    // down to the earlier whole second; truncating toward zero would have given 00:00:00.
    EXPECT_EQ(iso8601UTC(at(January / 1 / 1970) - 1ms), "1969-12-31T23:59:59Z");
}

TEST(TimeTextTest, ParsesInternetDateTimes) {
    // Every offset row names the same instant: 23:35 at +01:30 less 1h30 is 22:05 UTC, 17:05 at
    // -05:00 plus 5h is 22:05, and 03:05 on the 4th at +05:00 is 22:05 on the 3rd. Lower-case t
    // and z are also accepted.
    const std::pair<const char*, WallTime> cases[] = {
        {"2026-12-03T22:05:00Z", reference},
        {"2026-12-03t22:05:00z", reference},
        {"2026-12-03T23:35:00+01:30", reference},
        {"2026-12-03T17:05:00-05:00", reference},
        {"2026-12-04T03:05:00+05:00", reference},
        {"2026-12-03T22:05:00.25Z", reference + 250ms},
        {"2026-12-03T22:05:00.123456789Z", reference + 123456789ns},
        {"2028-02-29T00:00:00Z", at(February / 29 / 2028)},
        {"1900-01-01T00:00:00Z", at(January / 1 / 1900)},
    };
    for (const auto& [text, time] : cases) {
        EXPECT_EQ(parseISO8601(text), time) << text;
    }
}

TEST(TimeTextTest, RejectsOtherTexts) {
    // Refused here: a missing time or zone, a space separator, missing seconds, offsets without a
    // colon or minutes, +24:00, an empty fraction, hour 24, minute 60, 29 February of a non-leap
    // year, month 13, surrounding spaces, a two-digit year and trailing characters.
    for (const char* text : {
             "",
             "2026-12-03",
             "2026-12-03T22:05:00",
             "2026-12-03 22:05:00Z",
             "2026-12-03T22:05Z",
             "2026-12-03T22:05:00+0100",
             "2026-12-03T22:05:00+01",
             "2026-12-03T22:05:00+24:00",
             "2026-12-03T22:05:00.Z",
             "2026-12-03T24:00:00Z",
             "2026-12-03T22:60:00Z",
             "2026-02-29T00:00:00Z",
             "2026-13-01T00:00:00Z",
             "2026-12-03T22:05:00Z ",
             " 2026-12-03T22:05:00Z",
             "26-12-03T22:05:00Z",
             "2026-12-03T22:05:00ZZ",
             // Beyond the clock's range: the years 1678 to 2261 are held whole.
             "1000-01-01T00:00:00Z",
             "2300-01-01T00:00:00Z",
             "9999-12-31T23:59:59Z",
             "2262-04-11T23:47:17Z",
         }) {
        EXPECT_EQ(parseISO8601(text), std::nullopt) << text;
    }
}

TEST(TimeTextTest, LocalStampFollowsTheTimeZone) {
    // TZ is process-wide, so its value is saved here and put back at the end, keeping later tests
    // on the zone they started with.
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    // Asia/Kolkata is UTC+5:30, so 22:05 on 3 December becomes 03:35 on 4 December, crossing the
    // date line of the stamp.
    setenv("TZ", "Asia/Kolkata", 1);
    // tzset makes the C library reread TZ; without it the local-time calls may keep using the old
    // zone.
    tzset();
    EXPECT_EQ(localFileStamp(reference), "20261204-033500");
    EXPECT_EQ(localDateTime(reference), "2026-12-04 03:35:00");
    const LocalTime local = localTime(reference);
    EXPECT_EQ(local.day, 4);
    EXPECT_EQ(local.hour, 3);
    EXPECT_EQ(local.minute, 35);
    // An absent TZ is unset again instead of being left as an empty value.
    if (saved) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace ferrolink
