/*
 * Builds each BackupFileError from a kind and a sentence for the user that names the file. Because
 * the constructor is private, code outside the class creates new errors only through the static
 * makers. This keeps each kind paired with its own wording.
 */
#include "programming/backup_file_error.hpp"

namespace ferrolink {

BackupFileError::BackupFileError(Kind kind, const std::string& description)
    : std::runtime_error(description), kind_(kind) {}

BackupFileError BackupFileError::notABackup(const std::filesystem::path& file) {
    // The braced return calls the private constructor, which a static member is allowed to use.
    return {Kind::notABackup, "The file " + file.string() +
                                  " is not a backup: name its image (.norixraw) or its manifest "
                                  "(.json)."};
}

BackupFileError BackupFileError::malformedManifest(const std::filesystem::path& manifest,
                                                   const std::string& key) {
    // An empty key means the manifest as a whole was not a JSON object. Otherwise the named key is
    // blamed: key "x" gives "its "x" is missing or not valid".
    const std::string what =
        key.empty() ? "it is not a JSON object" : "its \"" + key + "\" is missing or not valid";
    return {Kind::malformedManifest,
            "The backup manifest " + manifest.string() + " cannot be used: " + what + "."};
}

BackupFileError BackupFileError::wrongSize(const std::filesystem::path& image,
                                           std::uintmax_t size) {
    // std::to_string prints the size without digit grouping, for example "holds 65536 bytes".
    return {Kind::wrongSize, "The backup image " + image.string() + " holds " +
                                 std::to_string(size) +
                                 " bytes, not the 130,000 bytes of a radio image."};
}

BackupFileError BackupFileError::digestMismatch(const std::filesystem::path& image) {
    return {Kind::digestMismatch,
            "The backup image " + image.string() +
                " no longer matches the SHA-256 in its manifest: it was changed or damaged."};
}

BackupFileError BackupFileError::invalidImage(const std::filesystem::path& image,
                                              const std::string& reason) {
    // reason is appended as given, so it supplies its own final punctuation.
    return {Kind::invalidImage,
            "The backup image " + image.string() + " cannot be restored: " + reason};
}

}  // namespace ferrolink
