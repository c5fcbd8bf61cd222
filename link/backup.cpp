/*
 * Saves a read radio image as a backup: a JSON manifest is built from the image, the identity and
 * the block addresses read, then the image and the manifest are written together under one base
 * name. The base name is made from the model and a local time stamp, both taken from a single
 * clock reading.
 */
#include "link/backup.hpp"

#include "formats/digest.hpp"
#include "formats/norix_json.hpp"
#include "formats/record_file.hpp"
#include "formats/time_text.hpp"
#include "link/read_ranges.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

std::string manifestText(const Bytes& raw, const RadioIdentity& identity, const std::string& port,
                         const std::vector<std::uint32_t>& addresses, RadioModel model,
                         WallTime createdAt) {
    // The created_at text and the stamp in the file names come from the same WallTime value, so
    // they name the same second.
    nlohmann::json manifest = {
        {"ferrolink_version", backupManifestVersion},
        {"model", std::string(rawValue(model))},
        {"created_at", norixDate(createdAt)},
        {"source_port", port},
        {"raw_bytes", raw.size()},
        {"sha256", sha256Hex(raw)},
        {"read_block_size", readBlockSize},
        {"read_block_addresses", addresses},
        {"unread_ranges_filled_with_ff", unreadRangesFilledWithFF(model)},
        {"write_performed", false},
    };
    putIdentity(manifest, identity);
    return norixJSON(manifest);
}

}  // namespace

NorixLiveReadResult saveBackup(const Bytes& raw, const RadioIdentity& identity,
                               const std::string& port, const std::vector<std::uint32_t>& addresses,
                               RadioModel model, const LinkContext& context) {
    const std::filesystem::path& folder = context.backupFolder;
    createRecordFolder(folder);
    const WallTime now = context.clock->wallTime();
    const std::string baseName = std::string(rawValue(model)) + "-" + localFileStamp(now);
    const std::string manifest = manifestText(raw, identity, port, addresses, model, now);

    const std::filesystem::path rawPath = folder / (baseName + ".norixraw");
    const std::filesystem::path manifestPath = folder / (baseName + ".json");
    // Both files are passed in one call, the image first and then its manifest.
    writeRecordFiles({{rawPath, raw}, {manifestPath, manifest}});
    // Each read block address counts as one block; the count is narrowed to int for the result.
    const int blockCount = static_cast<int>(addresses.size());
    return {model, raw, rawPath, manifestPath, identity.text, blockCount, identity.digest};
}

}  // namespace ferrolink::NorixSerialReader
