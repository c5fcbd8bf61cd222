#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "records/digest_check.hpp"
#include "records/fleet_ledger.hpp"

namespace ferrolink::cli {

/// The ledger as a table for a terminal `width` columns wide: a header and one row per radio,
/// columns as wide as their widest text. The report's file name ends the row when the row still
/// fits, and otherwise follows on a line of its own under it. Then the files that are not whole
/// records, one per line, and the summary line. Texts from the files are shown with their control
/// characters replaced, so a record cannot drive the terminal.
std::string ledgerTable(const records::FleetLedger& ledger, std::size_t width);

/// The JSON objects of the ledger: one per radio (its serial number, model, firmware, identity,
/// state and times, report, and every record in time order), then one per problem.
std::vector<nlohmann::json> ledgerJSON(const records::FleetLedger& ledger);

/// The ledger as CSV (RFC 4180, CRLF line ends) with a header and one row per radio; times are
/// local "2026-12-13 10:05:12", which spreadsheets take as dates. Texts from the files are written
/// with their control characters replaced, as in the table; a text that a spreadsheet would take
/// for a formula is written with a leading apostrophe.
std::string ledgerCSV(const records::FleetLedger& ledger);

/// The problems and the summary line, one per line, as the table ends.
std::string ledgerFindings(const records::FleetLedger& ledger);

/// The progress line of a check: "Checking digests: 1,204 of 40,000 files, 156 of 5,200 MB…".
std::string checkProgressLine(const records::CheckProgress& progress);

}  // namespace ferrolink::cli
