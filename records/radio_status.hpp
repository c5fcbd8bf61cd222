#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "records/fleet_ledger.hpp"

namespace ferrolink::records {

enum class VerificationState {
    /// The latest write has its program report.
    verified,
    /// Written, and the latest write has no report.
    writtenNotVerified,
    /// Read and backed up; never written.
    readOnly,
};

/// Where a radio stands, as one row of the ledger shows it.
struct RadioStatus {
    VerificationState state = VerificationState::readOnly;
    std::optional<WallTime> lastRead;
    std::optional<WallTime> lastWrite;
    /// When the latest write was verified.
    std::optional<WallTime> verifiedAt;
    /// The report of that verification.
    std::filesystem::path report;
    /// What the latest write put into the radio; nothing for a radio never written.
    std::optional<WriteKind> lastWriteKind;
    /// When the latest write was a restore: the backup image it wrote back, as its pending record
    /// names it; empty when that record is not there.
    std::string restoredBackup;

    bool operator==(const RadioStatus&) const = default;
};

/// A radio is verified when a program report follows its latest write or names that write's
/// backup; written and not verified when it has a write without one; read only otherwise. A
/// report with no write on record (its pending record gone) still counts as a verified write.
/// The latest write is a restore when its pending record says so, or, when the report that
/// verifies it is of a later write whose pending record is gone, when that report's name does.
RadioStatus statusOf(const RadioHistory& radio);

/// "verified", "not verified" or "read only".
std::string_view stateName(VerificationState state);

/// "program" or "restore", for the ledger's table, JSON and CSV.
std::string_view writeKindName(WriteKind kind);

/// The counts of the summary line.
struct FleetSummary {
    std::size_t radios = 0;
    std::size_t verified = 0;
    std::size_t readOnly = 0;
    /// The serial numbers of the radios written and not verified, in ledger order.
    std::vector<std::string> notVerified;
    std::size_t damagedFiles = 0;
};

FleetSummary summarize(const FleetLedger& ledger);

/// "48 radios: 45 verified, 2 written and not verified (SN1, SN2), 1 read only; 0 damaged files".
/// At most ten serial numbers are named, then how many more there are.
std::string summaryLine(const FleetSummary& summary);

}  // namespace ferrolink::records
