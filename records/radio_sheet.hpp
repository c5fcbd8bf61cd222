#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/time_text.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"
#include "records/radio_diff.hpp"

namespace ferrolink::records {

/// A file of the write, named on the sheet with the SHA-256 of its bytes.
struct SheetFile {
    /// "Backup before the write", "Target as written", "Read-back after the power cycle".
    std::string role;
    std::filesystem::path path;
    std::string sha256;
};

/// Everything the radio sheet of a verified write shows, as the write's files tell it.
struct RadioSheet {
    std::filesystem::path report;
    RadioModel model = RadioModel::zp5k;
    std::string identity;
    std::string serial;
    std::string firmware;
    /// When the write was made: nothing when its pending-verification record is not beside the
    /// before-backup.
    std::optional<WallTime> written;
    WallTime verified{};
    /// "passed".
    std::string result;
    std::int64_t acknowledgedBlocks = 0;
    std::int64_t verifiedChannels = 0;
    /// The 32 channels of the target, as written.
    std::vector<Channel> channels;
    /// What the write changed: the before-backup against the target.
    RadioDiff changes;
    /// The before-backup, the target and the read-back.
    std::vector<SheetFile> files;
};

/// The sheet of the verified write whose program report is `report`. Every file the report names
/// is read: the backups must still hold what their manifests took the SHA-256 of, the target what
/// the report did. Throws std::filesystem::filesystem_error when a file cannot be read, and
/// InputFileError for a file that is not a program report, or a file that is not valid or has
/// changed.
RadioSheet radioSheetOf(const std::filesystem::path& report);

/// A time on a sheet: local date and time to the minute with the zone, "2026-12-13 10:05 CET".
std::string sheetTime(WallTime time);

}  // namespace ferrolink::records
