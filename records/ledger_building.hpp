#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "records/fleet_ledger.hpp"

namespace ferrolink::records {

struct LedgerOptions {
    /// Only radios with a record made at or after this time, and problems of files changed at or
    /// after it. A radio kept keeps its whole history, so its state is the one its records tell.
    std::optional<WallTime> since;
    /// Threads the records are read on; 0 for the machine's cores.
    unsigned threads = 0;
};

/// Reads the record folders (each folder and its subfolders one level down) into the ledger:
/// every manifest, pending record and program report becomes an event of the radio its identity
/// names, and every file that is not the whole record it should be becomes a problem. Nothing
/// in a folder stops the scan; a folder given that cannot be listed throws
/// std::filesystem::filesystem_error.
FleetLedger buildFleetLedger(const std::vector<std::filesystem::path>& folders,
                             const LedgerOptions& options = {});

}  // namespace ferrolink::records
