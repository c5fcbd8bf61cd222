#pragma once

#include <filesystem>

#include "formats/byte_buffer.hpp"
#include "link/link_context.hpp"
#include "link/live_read_result.hpp"
#include "model/write_kind.hpp"

namespace ferrolink::NorixSerialReader {

/// Records a verified write in the context's backup folder (created with its intermediates):
/// "<model>-Program-<yyyyMMdd-HHmmss>-target.norixraw" (a restore: "-Restore-") holding the
/// target exactly as written, and
/// "-verified.json" with the twelve report keys (sorted). Both are new files that never replace
/// one already there, are made read-only (0444) and are flushed to disk with their folder before
/// this returns. Returns the report's location. Throws std::filesystem::filesystem_error (or
/// JSONEncodingError) unchanged; files written before a failure stay.
std::filesystem::path saveProgramReport(const NorixLiveReadResult& before,
                                        const NorixLiveReadResult& after, const Bytes& target,
                                        int acknowledgedBlocks, int verifiedChannels,
                                        const LinkContext& context,
                                        WriteKind kind = WriteKind::program);

}  // namespace ferrolink::NorixSerialReader
