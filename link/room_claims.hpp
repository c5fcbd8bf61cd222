#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace ferrolink {

/// The room on disk that the radio operations of one run have claimed for the records they save
/// after a write, by file system (its device number). Operations that run at once, one per
/// cable, share one, so that each one's room check counts what the others will save into the
/// same file system: checked one by one, every cable would find room that only one of them has.
/// A claim lasts as long as the run: a record already saved is then counted in the free space and
/// in the claim both, which errs on the safe side.
struct RoomClaims {
    /// Held for a whole check, from asking the free space to claiming.
    std::mutex mutex;
    /// Bytes claimed so far on each file system.
    std::map<std::uint64_t, std::uintmax_t> claimed;
};

}  // namespace ferrolink
