#include "programming/pending_record.hpp"

#include <nlohmann/json.hpp>

#include "formats/digest.hpp"
#include "formats/file_reading.hpp"
#include "formats/norix_json.hpp"
#include "formats/plan_decoding_error.hpp"
#include "formats/radio_identity.hpp"
#include "formats/radio_image.hpp"
#include "formats/rcd_document.hpp"
#include "formats/record_file.hpp"
#include "link/backup.hpp"
#include "programming/pending_record_error.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

using nlohmann::json;

/// A record is a few kilobytes; images are exactly radioImageSize.
constexpr std::size_t recordSizeLimit = 1024 * 1024;

/// The record holds the plan, itself 3 levels deep, in its top-level object: 4 levels; a record
/// nested far deeper is refused before it takes memory.
constexpr int recordNestingLimit = 8;

/// The members of the record, each required with its type.
class RecordReader {
public:
    RecordReader(const json& object, const std::filesystem::path& record)
        : object_(object), record_(record) {
        if (!object_.is_object()) {
            throw PendingRecordError::malformed(record_, {});
        }
    }

    const json& member(const char* key) const {
        const auto found = object_.find(key);
        if (found == object_.end()) {
            throw PendingRecordError::malformed(record_, key);
        }
        return *found;
    }
    std::string text(const char* key) const {
        const json& value = member(key);
        if (!value.is_string()) {
            throw PendingRecordError::malformed(record_, key);
        }
        return value.get<std::string>();
    }
    int integer(const char* key) const {
        const json& value = member(key);
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
            value.get<std::int64_t>() > 1'000'000) {
            throw PendingRecordError::malformed(record_, key);
        }
        return value.get<int>();
    }
    /// The identity's digest; empty in a record written before records held it.
    std::string identityDigest() const {
        if (!object_.contains(identityDigestKey)) {
            return {};
        }
        std::string digest = text(identityDigestKey);
        if (!isSha256Hex(digest)) {
            throw PendingRecordError::malformed(record_, identityDigestKey);
        }
        return digest;
    }
    std::optional<std::vector<std::string>> optionalTexts(const char* key) const {
        const json& value = member(key);
        if (value.is_null()) {
            return std::nullopt;
        }
        if (!value.is_array()) {
            throw PendingRecordError::malformed(record_, key);
        }
        std::vector<std::string> texts;
        for (const json& entry : value) {
            if (!entry.is_string()) {
                throw PendingRecordError::malformed(record_, key);
            }
            texts.push_back(entry.get<std::string>());
        }
        return texts;
    }

private:
    const json& object_;
    const std::filesystem::path& record_;
};

/// Whether nothing is at `path` (not even a broken link).
bool absent(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() ==
           std::filesystem::file_type::not_found;
}

/// A file of the same name beside the record, when the record's path names nothing: the folder
/// was moved or copied since the record was written. Otherwise `file` itself.
std::filesystem::path besideIfMoved(const std::filesystem::path& file,
                                    const std::filesystem::path& folder) {
    const std::filesystem::path beside = folder / file.filename();
    return !file.has_filename() || beside == file || !absent(file) || absent(beside) ? file
                                                                                     : beside;
}

/// The bytes of the image at `file`, which must still have the SHA-256 `digest`. When `file`
/// names nothing, the file of its name beside the record is taken, with that digest only; `file`
/// then names it.
Bytes verifiedImage(std::filesystem::path& file, const std::string& digest,
                    const std::filesystem::path& folder) {
    const std::filesystem::path found = besideIfMoved(file, folder);
    Bytes image = readFileBytes(found, radioImageSize);
    if (sha256Hex(image) != digest) {
        throw PendingRecordError::digestMismatch(found);
    }
    file = found;
    return image;
}

/// A path the record holds, made absolute: one that is not is taken from the record's folder,
/// where the write's files are.
std::filesystem::path resolved(const std::string& stored, const std::filesystem::path& folder) {
    const std::filesystem::path path = stored;
    return path.is_absolute() || path.empty() ? path : folder / path;
}

}  // namespace

std::filesystem::path savePendingVerification(const NorixPendingVerification& pending,
                                              const std::string& port, const LinkContext& context,
                                              const std::filesystem::path& recordFolder) {
    const NorixLiveReadResult& before = pending.before;
    const std::filesystem::path folder =
        recordFolder.empty() ? before.backupURL.parent_path() : recordFolder;
    const std::string stem = before.backupURL.stem().string();
    const std::filesystem::path targetPath = folder / (stem + "-pending-target.norixraw");
    const std::filesystem::path recordPath = folder / (stem + "-pending.json");
    const WallTime now = context.clock->wallTime();

    json layout = nullptr;
    if (pending.expectedPhysicalLayout) {
        layout = *pending.expectedPhysicalLayout;
    }
    json record = {
        {"ferrolink_version", backupManifestVersion},
        {"model", std::string(rawValue(before.model))},
        {"created_at", norixDate(now)},
        {"source_port", port},
        {"before_backup", before.backupURL.string()},
        {"before_manifest", before.manifestURL.string()},
        {"before_sha256", sha256Hex(before.rawData)},
        {"before_block_count", before.blockCount},
        {"program_target", targetPath.string()},
        {"program_target_sha256", sha256Hex(pending.target)},
        {"plan", json::parse(encodeRadioImage(RadioImage{RadioImage::currentFormatVersion,
                                                         before.model, now, pending.channels}))},
        {"write_blocks_acknowledged", pending.acknowledgedBlocks},
        {"expected_physical_layout", std::move(layout)},
        {"verification_result", "pending"},
    };
    putIdentity(record, before.identity());
    record["write_kind"] = std::string(reportWord(pending.writeKind()));
    if (!pending.restoredBackup.empty()) {
        record["restored_backup"] = pending.restoredBackup.string();
    }
    const std::string recordText = norixJSON(record);

    writeRecordFiles({{targetPath, pending.target}, {recordPath, recordText}});
    return recordPath;
}

NorixPendingVerification loadPendingVerification(const std::filesystem::path& recordPath) {
    // Everything the write leads to (the read-back, the report) is named from these paths, so
    // they are absolute whatever folder the program runs in.
    const std::filesystem::path record = std::filesystem::absolute(recordPath);
    const std::filesystem::path folder = record.parent_path();
    json document;
    try {
        document = parseNestedJSON(readFileText(record, recordSizeLimit), recordNestingLimit);
    } catch (const json::exception&) {
        throw PendingRecordError::malformed(record, {});
    } catch (const JSONNestingError&) {
        throw PendingRecordError::malformed(record, {});
    }
    const RecordReader reader(document, record);

    const auto model = radioModelFromRaw(reader.text("model"));
    if (!model) {
        throw PendingRecordError::malformed(record, "model");
    }
    RadioImage plan;
    try {
        plan = decodeRadioImage(reader.member("plan").dump());
    } catch (const PlanDecodingError&) {
        throw PendingRecordError::malformed(record, "plan");
    }

    NorixPendingVerification pending;
    NorixLiveReadResult& before = pending.before;
    before.model = *model;
    before.backupURL = resolved(reader.text("before_backup"), folder);
    before.manifestURL = resolved(reader.text("before_manifest"), folder);
    before.radioIdentity = reader.text(identityTextKey);
    before.identityDigest = reader.identityDigest();
    before.blockCount = reader.integer("before_block_count");
    pending.channels = std::move(plan.channels);
    pending.acknowledgedBlocks = reader.integer("write_blocks_acknowledged");
    pending.expectedPhysicalLayout = reader.optionalTexts("expected_physical_layout");
    // Records of the company write made before restores existed hold neither key.
    if (document.contains("restored_backup")) {
        pending.restoredBackup = resolved(reader.text("restored_backup"), folder);
        if (pending.restoredBackup.empty()) {
            throw PendingRecordError::malformed(record, "restored_backup");
        }
    }
    const std::string beforeDigest = reader.text("before_sha256");
    std::filesystem::path targetPath = resolved(reader.text("program_target"), folder);
    const std::string targetDigest = reader.text("program_target_sha256");

    before.rawData = verifiedImage(before.backupURL, beforeDigest, folder);
    pending.target = verifiedImage(targetPath, targetDigest, folder);
    // The manifest moved with its image; it holds no digest of its own in the record.
    before.manifestURL = besideIfMoved(before.manifestURL, folder);
    return pending;
}

}  // namespace ferrolink::NorixSerialReader
