#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "records/fleet_ledger.hpp"

namespace ferrolink::records {

/// How far a check has got: files and bytes done of the total.
struct CheckProgress {
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
};
using CheckProgressCallback = std::function<void(const CheckProgress&)>;

/// Reads every raw image and target copy of the ledger's radios whose SHA-256 a record holds and
/// compares its SHA-256 with the recorded one; each file is read once, even when several records
/// hold its digest. A file that is not 130,000 bytes long is a wrongSize problem at once, without
/// being read; one that differs is a digestMismatch problem naming both digests; one that cannot
/// be read (a FIFO or a device put in its place among them) is an unreadable problem (one that is
/// not there at all is already an imageMissing problem of the ledger). The files are read on
/// `threads` threads (0: the machine's cores); `progress` is called on the calling thread about ten
/// times a second and once at the end. Returns the number of files checked.
std::size_t checkDigests(FleetLedger& ledger, const CheckProgressCallback& progress = {},
                         unsigned threads = 0);

}  // namespace ferrolink::records
