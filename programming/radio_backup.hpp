#pragma once

#include <filesystem>

#include "formats/time_text.hpp"
#include "link/live_read_result.hpp"

namespace ferrolink::NorixSerialReader {

/// A backup pair loaded back from its files, whole and unchanged.
struct RadioBackup {
    /// The read the backup recorded: its model, image, both files, the radio's identity and the
    /// blocks read.
    NorixLiveReadResult read;
    /// When the backup was taken.
    WallTime createdAt;

    bool operator==(const RadioBackup&) const = default;
};

/// Loads the backup pair that `file` belongs to: the image "<stem>.norixraw" and its manifest
/// "<stem>.json", in the same folder, either of which may be named. The image must be 130,000
/// bytes with the SHA-256 the manifest records, of a model the manifest names, and hold a radio
/// image with its 32 channel records. The paths come back absolute. Nothing here touches a cable.
/// Throws std::filesystem::filesystem_error (a file missing or unreadable) or BackupFileError
/// (not a backup's name, the manifest not valid, the image of another size, changed, or not a
/// radio image).
RadioBackup loadRadioBackup(const std::filesystem::path& file);

}  // namespace ferrolink::NorixSerialReader
