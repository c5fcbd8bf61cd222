#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/fleet_ledger.hpp"
#include "records/radio_status.hpp"

namespace ferrolink::records {

/// One radio as a row of the ledger's table, the same in the terminal and in the window: texts to
/// show, in ledger order. Times are local, "2026-12-13 10:05", and empty where there is none.
struct LedgerRow {
    std::string serial;
    std::string model;
    std::string firmware;
    std::string lastRead;
    std::string lastWrite;
    /// What the latest write put into the radio: "program" or "restore"; empty for a radio never
    /// written.
    std::string lastWriteKind;
    /// When the latest write was a restore: the file name of the backup it wrote back, or empty
    /// when its pending record is not there.
    std::string restoredBackup;
    VerificationState state = VerificationState::readOnly;
    /// The verification column: the time of the verification, or "not verified", or "read only".
    std::string verification;
    /// The file name of the program report of that verification, or empty.
    std::string report;
    /// Where the radio stands, for the machine-readable forms.
    RadioStatus status;

    bool operator==(const LedgerRow&) const = default;
};

std::vector<LedgerRow> ledgerRows(const FleetLedger& ledger);

/// A time as the table shows it: local, to the minute.
std::string tableTime(WallTime time);

/// The times --since takes: a local date "2026-12-13" (its midnight) or an ISO 8601 date-time
/// with its offset ("2026-12-13T08:00:00Z"); nothing for any other text, and for a time the
/// clock cannot hold (before 1678 or after 2261).
std::optional<WallTime> parseSince(std::string_view text);

}  // namespace ferrolink::records
