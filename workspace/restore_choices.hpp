#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/time_text.hpp"
#include "model/radio_model.hpp"

namespace ferrolink {

/// A backup a radio can be restored from, as its manifest names it.
struct BackupChoice {
    /// The manifest; the image is beside it.
    std::filesystem::path manifest;
    RadioModel model = RadioModel::zp5k;
    /// The identity text of the radio it was read from.
    std::string identity;
    /// When it was taken ("created_at").
    WallTime takenAt{};

    bool operator==(const BackupChoice&) const = default;
};

/// The backups of radios of `model` in `folder` and its cable subfolders, newest first (of the
/// same second, in name order): every backup manifest of that model with its image beside it. A
/// manifest that cannot be read as one is left out, since nothing could be restored from it.
/// Nothing is checked beyond the manifest: the restore loads and checks the chosen backup whole.
/// Nothing either when `folder` does not exist (no radio was read yet); throws
/// std::filesystem::filesystem_error when it cannot be listed.
std::vector<BackupChoice> backupChoices(const std::filesystem::path& folder, RadioModel model);

}  // namespace ferrolink
