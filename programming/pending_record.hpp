#pragma once

#include <filesystem>
#include <string>

#include "link/link_context.hpp"
#include "programming/pending_verification.hpp"

namespace ferrolink::NorixSerialReader {

/// Saves an acknowledged write awaiting its power-cycle verification, so that it can be verified
/// by a later run of the program: beside the backup of the read that preceded the write, named
/// after it, "<backup stem>-pending-target.norixraw" holds the target exactly as written and
/// "<backup stem>-pending.json" the record (sorted keys): the model, the identity, the port, the
/// paths and SHA-256 digests of that backup and of the target copy, the plan that was written as
/// a JSON plan object, the acknowledged blocks, the physical slot order (null when absent), the
/// kind of write ("write_kind": "Program" or "Restore") and, for a restore, the backup image it
/// wrote back ("restored_backup").
/// Both are record files: new, read-only and flushed to disk, and named only once both are
/// complete. With `folder`, they go there instead, the record still naming the backup where it
/// is (for a record that cannot be saved beside it).
/// Returns the record's location. Throws std::filesystem::filesystem_error or JSONEncodingError.
std::filesystem::path savePendingVerification(const NorixPendingVerification& pending,
                                              const std::string& port, const LinkContext& context,
                                              const std::filesystem::path& folder = {});

/// Rebuilds the write a record saved by savePendingVerification describes, equal to the one that
/// was saved: the backup image and the target are read back from their files and must still
/// match their recorded SHA-256. The paths of the write come back absolute, a relative one taken
/// from the record's folder, and `record` itself may be relative to the working folder. A path
/// that names nothing (the folder was moved or copied) is replaced by the file of its name beside
/// the record, an image only when it has the recorded SHA-256. Throws
/// std::filesystem::filesystem_error (a file missing or unreadable) or PendingRecordError (the
/// record or its plan not valid, a file changed).
NorixPendingVerification loadPendingVerification(const std::filesystem::path& record);

}  // namespace ferrolink::NorixSerialReader
