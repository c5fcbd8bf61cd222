/*
 * Turns wall-clock times into text (UTC ISO 8601, local file stamps, local date-times) and reads
 * ISO 8601 internet date-times back. Each formatter breaks the time into calendar fields with
 * brokenDown and prints them through one snprintf format. The parser walks the text with one
 * shared index that readDigits and expect move forward, then checks ranges and the clock's limits
 * before it builds the time.
 */
#include "formats/time_text.hpp"

#include <cstdio>
#include <ctime>

namespace ferrolink {

namespace {

// Floors to whole seconds, so 12:00:00.9 prints as 12:00:00 and half a second before the epoch
// becomes one whole second before it, not the epoch.
std::tm brokenDown(WallTime time, bool local) {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm parts{};
    if (local) {
        localtime_r(&seconds, &parts);
    } else {
        gmtime_r(&seconds, &parts);
    }
    return parts;
}

/// The year, month, day, hour, minute and second of `t`, in that order, written by `format`.
std::string written(const std::tm& t, const char* format) {
    // snprintf truncates to 80 bytes rather than writing past the buffer.
    char text[80];
    std::snprintf(text, sizeof text, format, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return text;
}

// Reads exactly `count` decimal digits at `at` and moves `at` only when all of them are digits:
// with count 4, "2026-" gives 2026 and `at` moves by 4.
bool readDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

// Consumes one character only when it matches, and fails without reading at the end of the text.
bool expect(std::string_view text, std::size_t& at, char wanted) {
    if (at < text.size() && text[at] == wanted) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

std::string iso8601UTC(WallTime time) {
    return written(brokenDown(time, false), "%04d-%02d-%02dT%02d:%02d:%02dZ");
}

std::string localFileStamp(WallTime time) {
    return written(brokenDown(time, true), "%04d%02d%02d-%02d%02d%02d");
}

std::string localDateTime(WallTime time) {
    return written(brokenDown(time, true), "%04d-%02d-%02d %02d:%02d:%02d");
}

LocalTime localTime(WallTime time) {
    const std::tm t = brokenDown(time, true);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::optional<WallTime> parseISO8601(std::string_view text) {
    std::size_t at = 0;
    int year, month, day, hour, minute, second;
    if (!readDigits(text, at, 4, year) || !expect(text, at, '-') ||
        !readDigits(text, at, 2, month) || !expect(text, at, '-') ||
        !readDigits(text, at, 2, day) || !(expect(text, at, 'T') || expect(text, at, 't')) ||
        !readDigits(text, at, 2, hour) || !expect(text, at, ':') ||
        !readDigits(text, at, 2, minute) || !expect(text, at, ':') ||
        !readDigits(text, at, 2, second)) {
        return std::nullopt;
    }
    std::chrono::nanoseconds fraction{0};
    if (expect(text, at, '.')) {
        const std::size_t start = at;
        // The first fraction digit counts tenths, 100,000,000 ns, and each later digit a tenth as
        // much, so ".25" gives 250,000,000 ns; digits after the ninth are read but add nothing,
        // since their scale is 0.
        long long scale = 100'000'000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            fraction += std::chrono::nanoseconds((text[at] - '0') * scale);
            scale /= 10;
            ++at;
        }
        // A dot with no digits after it is refused.
        if (at == start) {
            return std::nullopt;
        }
    }
    int offsetMinutes = 0;
    if (expect(text, at, 'Z') || expect(text, at, 'z')) {
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at] == '-' ? -1 : 1;
        ++at;
        int hours, minutes;
        if (!readDigits(text, at, 2, hours) || !expect(text, at, ':') ||
            !readDigits(text, at, 2, minutes) || hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        // "-05:30" gives -330 minutes, and subtracting it below adds 5 h 30 min to reach UTC.
        offsetMinutes = sign * (hours * 60 + minutes);
    } else {
        return std::nullopt;
    }
    // Any text after the offset makes the whole string invalid.
    if (at != text.size()) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() refuses days the month lacks, such as 2023-02-29; a second of 60 is let through
    // and carries into the next minute.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    // Whole seconds first: years 0000-9999 fit in them, but not all of them fit in the clock.
    const std::chrono::seconds whole = std::chrono::sys_days(date).time_since_epoch() +
                                       std::chrono::hours(hour) + std::chrono::minutes(minute) +
                                       std::chrono::seconds(second) -
                                       std::chrono::minutes(offsetMinutes);
    constexpr auto latest = WallTime::duration::max();
    // Compared in whole seconds, so values outside the clock's range are refused before the cast
    // to its finer duration.
    if (whole < std::chrono::duration_cast<std::chrono::seconds>(WallTime::duration::min()) ||
        whole > std::chrono::duration_cast<std::chrono::seconds>(latest)) {
        return std::nullopt;
    }
    const auto start = std::chrono::duration_cast<WallTime::duration>(whole);
    const auto part = std::chrono::duration_cast<WallTime::duration>(fraction);
    // Checked against the maximum before adding, so the fraction cannot push past the clock's
    // latest time.
    if (start > latest - part) {
        return std::nullopt;
    }
    return WallTime(start + part);
}

}  // namespace ferrolink
