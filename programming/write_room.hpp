#pragma once

#include <cstdint>
#include <string>

#include "link/link_context.hpp"
#include "link/live_read_result.hpp"

namespace ferrolink::NorixSerialReader {

/// What the rest of a pass needs on disk after a write, with room to spare: the pending record
/// and its target copy beside the backup of `before`, and the read-back's backup and the program
/// report in the context's backup folder. A budget, not a count: JSON files are given far more
/// than they take, and the margin covers the file system's own blocks.
inline constexpr std::uintmax_t recordJSONBudget = 64 * 1024;
inline constexpr std::uintmax_t recordSpaceMargin = 1024 * 1024;

/// Checks, before anything is written to the radio on `port`, that everything the pass records
/// after the write can be recorded: both folders can take new files (the backup folder is
/// created if needed), their file systems have the room above, and every path that goes into a
/// record (the port, the backup, its manifest, both folders) is text a JSON file can hold. With
/// the context's room claims, the room is what the other operations of the run have not claimed
/// yet, and a check that passes claims its part.
/// Throws what recording would have thrown: std::filesystem::filesystem_error with the
/// platform's error and the folder (ENOSPC when the room is lacking), or JSONEncodingError.
void checkRoomForRecords(const NorixLiveReadResult& before, const std::string& port,
                         const LinkContext& context);

}  // namespace ferrolink::NorixSerialReader
