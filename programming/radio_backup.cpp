/*
 * Loads a backup pair, an image plus its JSON manifest, from disk and checks it before returning
 * it. The manifest is parsed under size and nesting limits, and each required member is read with
 * its type checked. The image is then read, its length checked, its SHA-256 compared with the
 * manifest's, and it is parsed as an RCDDocument to confirm that it is a radio image. Every
 * manifest problem becomes BackupFileError::malformedManifest naming the offending key, or an
 * empty key when the document is not a JSON object.
 */
#include "programming/radio_backup.hpp"

#include <nlohmann/json.hpp>

#include "formats/digest.hpp"
#include "formats/file_reading.hpp"
#include "formats/norix_json.hpp"
#include "formats/radio_identity.hpp"
#include "formats/rcd_document.hpp"
#include "formats/rcd_error.hpp"
#include "programming/backup_file_error.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

using nlohmann::json;

/// A manifest is about ten kilobytes (the block addresses); one far larger is not a manifest.
constexpr std::size_t manifestSizeLimit = 1024 * 1024;
constexpr int manifestNestingLimit = 4;

// Finds `key` or throws naming it, so a missing member is reported by its name.
const json& member(const json& manifest, const char* key, const std::filesystem::path& path) {
    const auto found = manifest.find(key);
    if (found == manifest.end()) {
        throw BackupFileError::malformedManifest(path, key);
    }
    return *found;
}

// Accepts only a JSON string. Numbers and null under the key are refused like a missing key.
std::string text(const json& manifest, const char* key, const std::filesystem::path& path) {
    const json& value = member(manifest, key, path);
    if (!value.is_string()) {
        throw BackupFileError::malformedManifest(path, key);
    }
    return value.get<std::string>();
}

json parsedManifest(const std::filesystem::path& path) {
    json manifest;
    try {
        // Text beyond manifestSizeLimit or JSON nested deeper than manifestNestingLimit is refused
        // here. Both parse errors and nesting errors are reported as an unreadable manifest.
        manifest = parseNestedJSON(readFileText(path, manifestSizeLimit), manifestNestingLimit);
    } catch (const json::exception&) {
        throw BackupFileError::malformedManifest(path, {});
    } catch (const JSONNestingError&) {
        throw BackupFileError::malformedManifest(path, {});
    }
    // Valid JSON that is an array or a scalar is still not a manifest.
    if (!manifest.is_object()) {
        throw BackupFileError::malformedManifest(path, {});
    }
    return manifest;
}

}  // namespace

RadioBackup loadRadioBackup(const std::filesystem::path& file) {
    // Made absolute so that both returned paths stay valid whatever folder the program later runs
    // in.
    const std::filesystem::path named = std::filesystem::absolute(file);
    const std::string extension = named.extension().string();
    // The comparison is case-sensitive, so ".JSON" is refused, and it happens before any file is
    // opened.
    if (extension != ".json" && extension != ".norixraw") {
        throw BackupFileError::notABackup(named);
    }
    RadioBackup backup;
    NorixLiveReadResult& read = backup.read;
    // Both paths come from the same stem whichever one was named: "b.json" and "b.norixraw" both
    // give the pair b.json and b.norixraw.
    read.manifestURL = std::filesystem::path(named).replace_extension(".json");
    read.backupURL = std::filesystem::path(named).replace_extension(".norixraw");

    const json manifest = parsedManifest(read.manifestURL);
    const auto model = radioModelFromRaw(text(manifest, "model", read.manifestURL));
    if (!model) {
        throw BackupFileError::malformedManifest(read.manifestURL, "model");
    }
    read.model = *model;
    read.radioIdentity = text(manifest, identityTextKey, read.manifestURL);
    // Manifests written before they held the identity reply's digest have none.
    if (manifest.contains(identityDigestKey)) {
        read.identityDigest = text(manifest, identityDigestKey, read.manifestURL);
        if (!isSha256Hex(read.identityDigest)) {
            throw BackupFileError::malformedManifest(read.manifestURL, identityDigestKey);
        }
    }
    // The time stamp must parse as ISO 8601, or the manifest is refused under "created_at".
    const auto createdAt = parseISO8601(text(manifest, "created_at", read.manifestURL));
    if (!createdAt) {
        throw BackupFileError::malformedManifest(read.manifestURL, "created_at");
    }
    backup.createdAt = *createdAt;
    const json& addresses = member(manifest, "read_block_addresses", read.manifestURL);
    if (!addresses.is_array()) {
        throw BackupFileError::malformedManifest(read.manifestURL, "read_block_addresses");
    }
    // Only the number of addresses is kept; their values are not examined here.
    read.blockCount = static_cast<int>(addresses.size());
    // The whole manifest is checked before the image is read, so manifest faults are reported
    // first.
    const std::string digest = text(manifest, "sha256", read.manifestURL);

    // One byte more than an image, so that a longer file is told apart from a whole image.
    read.rawData = readFileBytes(read.backupURL, radioImageSize + 1);
    // The size is checked before the digest, so a truncated or overlong file is reported as the
    // wrong size rather than as changed.
    if (read.rawData.size() != radioImageSize) {
        throw BackupFileError::wrongSize(read.backupURL, read.rawData.size());
    }
    // Compares against the manifest's "sha256" text exactly as written.
    if (sha256Hex(read.rawData) != digest) {
        throw BackupFileError::digestMismatch(read.backupURL);
    }
    try {
        // The document is built only to check the image and is discarded at once. Its RCDError
        // text is carried into invalidImage.
        RCDDocument check(read.rawData, read.model);
    } catch (const RCDError& error) {
        throw BackupFileError::invalidImage(read.backupURL, error.what());
    }
    return backup;
}

}  // namespace ferrolink::NorixSerialReader
