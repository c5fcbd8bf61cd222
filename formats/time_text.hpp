#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ferrolink {

using WallTime = std::chrono::system_clock::time_point;

/// ISO 8601 internet date-time in UTC with whole seconds: 2026-12-03T22:05:00Z.
std::string iso8601UTC(WallTime time);

/// Reads an ISO 8601 internet date-time with "Z" or a "+hh:mm"/"-hh:mm" offset, optional
/// fractional seconds; nothing for any other text, and nothing for a time the clock cannot hold
/// (with a nanosecond clock, before 1677-09-21 or after 2262-04-11).
std::optional<WallTime> parseISO8601(std::string_view text);

/// Local time in the user's time zone as "yyyyMMdd-HHmmss", the stamp of backup file names.
std::string localFileStamp(WallTime time);

/// Local time in the user's time zone as "yyyy-MM-dd HH:mm:ss", as a person and a spreadsheet
/// read it: "2026-12-13 10:45:00".
std::string localDateTime(WallTime time);

/// Broken-down local time in the user's time zone.
struct LocalTime {
    int year, month, day, hour, minute, second;
};
LocalTime localTime(WallTime time);

}  // namespace ferrolink
