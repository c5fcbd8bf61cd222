/*
 * Reads the JSON records saved beside the backups into typed values. RecordReader parses a record
 * once, in its constructor, keeping only the top-level scalar members. Each accessor then looks up
 * one key, checks its type and form, and throws InputFileError naming the file and the member on
 * any mismatch. readWriteRecord and readBackupRecord first check the kind the file's name gives,
 * then pull each required member, and a write record's kind decides which further members it
 * needs. writeTimeOf opens a second record, the pending record beside a report's before-backup, to
 * recover when the write was made.
 */
#include "records/write_record.hpp"

#include <system_error>
#include <variant>

#include "formats/file_reading.hpp"
#include "records/input_file_error.hpp"
#include "records/record_json.hpp"

namespace ferrolink::records {

namespace {

namespace fs = std::filesystem;

/// Records are a few kilobytes; a larger file is not one of them.
constexpr std::size_t recordSizeLimit = 1024 * 1024;

/// The members of one record, each required with its type.
class RecordReader {
public:
    // Parsing happens here once; every accessor afterwards only looks up members_, and a reader
    // that was constructed always holds a parsed object.
    explicit RecordReader(const fs::path& record) : record_(record) {
        std::string error;
        if (!readRecordMembers(readFileText(record, recordSizeLimit), members_, error)) {
            fail(error);
        }
    }

    // Every failure carries the record's path, so one message tells both which file and which
    // member is at fault.
    [[noreturn]] void fail(const std::string& why) const {
        throw InputFileError(record_.string() + ": not a complete record (" + why + ").");
    }

    const std::string& text(const std::string& key) const {
        const auto found = members_.scalars.find(key);
        if (found == members_.scalars.end() ||
            !std::holds_alternative<std::string>(found->second)) {
            fail("\"" + key + "\" is missing or not a text");
        }
        // fail throws, so this line is reached only for a member that is present and holds a text.
        return std::get<std::string>(found->second);
    }

    std::optional<std::int64_t> optionalInteger(const std::string& key) const {
        const auto found = members_.scalars.find(key);
        if (found == members_.scalars.end()) {
            return std::nullopt;
        }
        // A present member of any other type fails rather than reading as absent. This includes
        // null and a number like 1.5 or one past 64 bits, which the JSON reader keeps as null.
        if (!std::holds_alternative<std::int64_t>(found->second)) {
            fail("\"" + key + "\" is not a whole number");
        }
        return std::get<std::int64_t>(found->second);
    }

    std::int64_t integer(const std::string& key) const {
        // A member of the wrong type already fails inside optionalInteger with "is not a whole
        // number"; only an absent one reaches the message below.
        const auto value = optionalInteger(key);
        if (!value) {
            fail("\"" + key + "\" is missing or not a whole number");
        }
        return *value;
    }

    const std::string& digest(const std::string& key) const {
        const std::string& value = text(key);
        // Only 64 lowercase hexadecimal digits pass: a digest written in capitals fails.
        if (value.size() != 64 ||
            value.find_first_not_of("0123456789abcdef") != std::string::npos) {
            fail("\"" + key + "\" is not a SHA-256 digest");
        }
        return value;
    }

    WallTime time(const std::string& key) const {
        const auto parsed = parseISO8601(text(key));
        if (!parsed) {
            fail("\"" + key + "\" is not a date");
        }
        return *parsed;
    }

    RadioModel model() const {
        const auto model = radioModelFromRaw(text("model"));
        if (!model) {
            fail("\"model\" names no known model");
        }
        return *model;
    }

    /// A path the record names: relative ones from the record's folder; one that is not there
    /// any more, by its name beside the record.
    fs::path path(const std::string& key) const {
        const fs::path stored = text(key);
        if (stored.empty()) {
            fail("\"" + key + "\" is empty");
        }
        const fs::path folder = fs::absolute(record_).parent_path();
        // Relative paths are taken from the record's folder, not from the process's working
        // folder.
        const fs::path named = stored.is_absolute() ? stored : folder / stored;
        std::error_code error;
        // exists with an error_code reports a failed check as false instead of throwing. A stored
        // path ending in a separator has no file name to look for beside the record.
        if (fs::exists(named, error) || !stored.has_filename()) {
            return named;
        }
        const fs::path beside = folder / stored.filename();
        // For example, a record in /b naming /old/ZP5K-20261213-100512.norixraw that is gone gives
        // /b/ZP5K-20261213-100512.norixraw if that exists, and otherwise the stored path
        // unchanged.
        return fs::exists(beside, error) ? beside : named;
    }

private:
    fs::path record_;
    RecordMembers members_;
};

}  // namespace

WriteRecord readWriteRecord(const fs::path& path) {
    // The kind comes from the name alone, so a file with another ending is refused before its
    // bytes are read.
    const auto name = classifyRecordFileName(path.filename().string());
    if (!name ||
        (name->kind != RecordFileKind::pendingRecord && name->kind != RecordFileKind::report)) {
        throw InputFileError(path.string() +
                             ": not a program report (\"…-verified.json\") or a "
                             "pending-verification record (\"…-pending.json\").");
    }
    const RecordReader reader(path);
    WriteRecord record;
    record.record = path;
    record.kind = name->kind;
    record.model = reader.model();
    record.identity = reader.text("radio_identity");
    record.time = reader.time("created_at");
    record.result = reader.text("verification_result");
    record.beforeBackup = reader.path("before_backup");
    record.target = reader.path("program_target");
    record.targetDigest = reader.digest("program_target_sha256");
    record.acknowledgedBlocks = reader.integer("write_blocks_acknowledged");
    // A report carries the after-backup and the verified channel count, while a pending record
    // carries the before-backup's digest; the members not read stay nullopt.
    if (name->kind == RecordFileKind::report) {
        record.afterBackup = reader.path("after_backup");
        record.verifiedChannels = reader.integer("channel_records_read_back_verified");
    } else {
        record.beforeDigest = reader.digest("before_sha256");
    }
    return record;
}

BackupRecord readBackupRecord(const fs::path& path) {
    const auto name = classifyRecordFileName(path.filename().string());
    if (!name || name->kind != RecordFileKind::backupManifest) {
        throw InputFileError(path.string() + ": not a backup manifest.");
    }
    const RecordReader reader(path);
    BackupRecord record;
    record.manifest = path;
    // The image is found by name, not by any member: "ZP5K-20261213-100512.json" gives
    // "ZP5K-20261213-100512.norixraw" in the same folder.
    record.image = path.parent_path() / partnerName(*name);
    record.model = reader.model();
    record.identity = reader.text("radio_identity");
    record.digest = reader.digest("sha256");
    return record;
}

std::optional<WallTime> writeTimeOf(const WriteRecord& record) {
    if (record.kind == RecordFileKind::pendingRecord) {
        return record.time;
    }
    // stem drops only the last extension: ".../ZP5K-20261213-100512.norixraw" gives
    // ".../ZP5K-20261213-100512-pending.json", the name a pending record made from that backup
    // has.
    const fs::path pending =
        record.beforeBackup.parent_path() / (record.beforeBackup.stem().string() + "-pending.json");
    // A missing or unreadable file and a malformed record both give nothing, so a report still
    // reads when its pending record is gone.
    try {
        return RecordReader(pending).time("created_at");
    } catch (const InputFileError&) {
        return std::nullopt;
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

}  // namespace ferrolink::records
