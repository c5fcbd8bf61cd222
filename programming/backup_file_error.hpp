#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ferrolink {

/// A backup that cannot be restored from: its files are there and readable, but they are not a
/// whole, unchanged backup pair. `what()` is the text shown to the user.
class BackupFileError : public std::runtime_error {
public:
    enum class Kind {
        /// Neither a backup image (".norixraw") nor a manifest (".json").
        notABackup,
        /// The manifest is not JSON, or a key is missing or holds the wrong kind of value.
        malformedManifest,
        /// The image is not the 130,000 bytes of a radio image.
        wrongSize,
        /// The image no longer holds the bytes the manifest took its SHA-256 of.
        digestMismatch,
        /// The image does not hold a radio image with its 32 channel records.
        invalidImage,
    };

    static BackupFileError notABackup(const std::filesystem::path& file);
    static BackupFileError malformedManifest(const std::filesystem::path& manifest,
                                             const std::string& key);
    static BackupFileError wrongSize(const std::filesystem::path& image, std::uintmax_t size);
    static BackupFileError digestMismatch(const std::filesystem::path& image);
    static BackupFileError invalidImage(const std::filesystem::path& image,
                                        const std::string& reason);

    Kind kind() const { return kind_; }

private:
    BackupFileError(Kind kind, const std::string& description);

    Kind kind_;
};

}  // namespace ferrolink
