/*
 * Turns a fleet ledger into rows of display text and reads the --since argument. ledgerRows makes
 * one row per radio, in ledger order. Each row's state, times, write kind, backup and report come
 * from statusOf. tableTime prints each time in local time, to the minute. parseSince accepts a
 * strictly shaped local date and hands any other text to parseISO8601.
 */
#include "records/ledger_rows.hpp"

#include <cstdio>
#include <ctime>

namespace ferrolink::records {

namespace {

std::string optionalTime(const std::optional<WallTime>& time) {
    return time ? tableTime(*time) : std::string();
}

// True only for a non-empty text made wholly of ASCII digits.
bool digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string tableTime(WallTime time) {
    const LocalTime local = localTime(time);
    // 32 bytes hold "YYYY-MM-DD HH:MM" and its terminator with room to spare. snprintf cuts off
    // rather than overruns if a field prints wider.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.year, local.month, local.day,
                  local.hour, local.minute);
    return text;
}

std::vector<LedgerRow> ledgerRows(const FleetLedger& ledger) {
    std::vector<LedgerRow> rows;
    rows.reserve(ledger.radios.size());
    for (const RadioHistory& radio : ledger.radios) {
        LedgerRow row;
        row.serial = radio.serial;
        row.model = std::string(rawValue(radio.model));
        row.firmware = radio.firmware;
        row.status = statusOf(radio);
        row.state = row.status.state;
        row.lastRead = optionalTime(row.status.lastRead);
        row.lastWrite = optionalTime(row.status.lastWrite);
        if (row.status.lastWriteKind) {
            row.lastWriteKind = std::string(writeKindName(*row.status.lastWriteKind));
        }
        // Only the file name of the backup is shown, so an empty path gives an empty column.
        row.restoredBackup = std::filesystem::path(row.status.restoredBackup).filename().string();
        // Without a verification time, the column shows the name of the state instead.
        row.verification = row.status.verifiedAt ? tableTime(*row.status.verifiedAt)
                                                 : std::string(stateName(row.state));
        row.report = row.status.report.filename().string();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<WallTime> parseSince(std::string_view text) {
    // The shape is checked exactly. "2026-12-13" is taken here, while "2026-1-13" falls through to
    // parseISO8601.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && digits(text.substr(0, 4)) &&
        digits(text.substr(5, 2)) && digits(text.substr(8, 2))) {
        std::tm date{};
        date.tm_year = std::stoi(std::string(text.substr(0, 4))) - 1900;
        date.tm_mon = std::stoi(std::string(text.substr(5, 2))) - 1;
        date.tm_mday = std::stoi(std::string(text.substr(8, 2)));
        // -1 leaves mktime to decide whether daylight saving applies at that local midnight.
        date.tm_isdst = -1;
        const int month = date.tm_mon;
        const int day = date.tm_mday;
        const std::time_t midnight = std::mktime(&date);
        // mktime moves 2026-02-30 to March: such a date is not one.
        if (midnight == -1 || date.tm_mon != month || date.tm_mday != day) {
            return std::nullopt;
        }
        // Nor is one the clock cannot hold: it would wrap round to another date.
        using std::chrono::seconds;
        const seconds since = seconds(midnight);
        if (since < std::chrono::duration_cast<seconds>(WallTime::duration::min()) ||
            since > std::chrono::duration_cast<seconds>(WallTime::duration::max())) {
            return std::nullopt;
        }
        return WallTime(std::chrono::duration_cast<WallTime::duration>(since));
    }
    return parseISO8601(text);
}

}  // namespace ferrolink::records
