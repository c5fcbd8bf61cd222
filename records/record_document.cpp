/*
 * Reads one record file (a backup manifest, a pending record or a program report) into the event
 * the ledger needs. membersOf reads the file, up to a size limit, into a per-thread buffer and
 * parses the scalar members of its top-level object. Members then gives typed access to them and
 * throws RecordReadError naming the member when it is missing or of the wrong kind.
 * readRecordDocument reads the members every kind has, then those of the kind the file's name
 * gives.
 */
#include "records/record_document.hpp"

#include <variant>

#include "formats/digest.hpp"
#include "formats/file_reading.hpp"
#include "records/record_json.hpp"

namespace ferrolink::records {

namespace {

/// Records are a few kilobytes; a larger file is not one of them.
constexpr std::size_t recordSizeLimit = 1024 * 1024;

// Typed access to a record's top-level scalars; members whose value is an object or an array are
// not held, so asking for one throws as if it were missing.
class Members {
public:
    explicit Members(RecordMembers members) : members_(std::move(members)) {}

    // The reference points into the held map and stays valid only as long as this Members.
    const std::string& text(const std::string& key) const {
        const auto found = members_.scalars.find(key);
        if (found == members_.scalars.end() ||
            !std::holds_alternative<std::string>(found->second)) {
            throw RecordReadError("\"" + key + "\" is missing or not a text");
        }
        return std::get<std::string>(found->second);
    }

    // A text member that parseISO8601 accepts. Both a missing member and a non-text one throw from
    // text() first, with its message.
    WallTime time(const std::string& key) const {
        const auto parsed = parseISO8601(text(key));
        if (!parsed) {
            throw RecordReadError("\"" + key + "\" is not a date");
        }
        return *parsed;
    }

    const std::string& digest(const std::string& key) const {
        const std::string& value = text(key);
        if (!isSha256Hex(value)) {
            throw RecordReadError("\"" + key + "\" is not a SHA-256 digest");
        }
        return value;
    }

    /// "write_kind" of a pending record: a program write when the record holds none.
    WriteKind writeKind() const {
        // Only an absent member defaults to a program write; a member that is present but not a
        // text, or a word writeKindOfWord does not know, throws.
        if (!members_.scalars.contains("write_kind")) {
            return WriteKind::program;
        }
        const auto kind = writeKindOfWord(text("write_kind"));
        if (!kind) {
            throw RecordReadError("\"write_kind\" names no known kind of write");
        }
        return *kind;
    }

    /// A text the record may hold; empty when it has none.
    std::string optionalText(const std::string& key) const {
        // An absent key gives an empty text, but a key that is present with a non-text value still
        // throws.
        return members_.scalars.contains(key) ? text(key) : std::string();
    }

    /// A digest the record may hold; empty when it has none.
    std::string optionalDigest(const std::string& key) const {
        // An empty result means the member is absent; a present value that is not a SHA-256 digest
        // throws.
        return members_.scalars.contains(key) ? digest(key) : std::string();
    }

    RadioModel model() const {
        const auto model = radioModelFromRaw(text("model"));
        if (!model) {
            throw RecordReadError("\"model\" names no known model");
        }
        return *model;
    }

private:
    RecordMembers members_;
};

Members membersOf(const std::filesystem::path& path) {
    // One buffer per thread, kept from file to file: reading thousands of records allocates
    // almost nothing.
    thread_local std::string text;
    try {
        // File system failures become RecordReadError carrying the message of their error code, so
        // callers catch a single exception type for every unreadable record.
        readFileText(path, recordSizeLimit, text);
    } catch (const std::filesystem::filesystem_error& error) {
        throw RecordReadError(error.code().message());
    }
    RecordMembers members;
    std::string error;
    if (!readRecordMembers(text, members, error)) {
        throw RecordReadError(error);
    }
    return Members(std::move(members));
}

// Only the last path component is kept, for example "backups/a.img" gives "a.img". This lets
// reports and pending records be matched by before-backup name wherever the files were written
// from.
std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

RecordDocument readRecordDocument(const std::filesystem::path& path, const RecordFileName& name) {
    const Members members = membersOf(path);
    RecordDocument document;
    // The common members are read before the kind-specific ones, and the first one missing or of
    // the wrong kind throws.
    document.model = members.model();
    document.identity.text = members.text(identityTextKey);
    document.identity.digest = members.optionalDigest(identityDigestKey);
    RecordEvent& event = document.event;
    event.time = members.time("created_at");
    event.record = path;
    // The image path is built from the record's own file name in the same directory, not from any
    // path the record contains.
    event.image = path.parent_path() / partnerName(name);
    switch (name.kind) {
        case RecordFileKind::backupManifest:
            event.kind = RecordEventKind::read;
            event.imageDigest = members.digest("sha256");
            event.port = members.text("source_port");
            break;
        case RecordFileKind::pendingRecord:
            event.kind = RecordEventKind::write;
            event.imageDigest = members.digest("program_target_sha256");
            event.port = members.text("source_port");
            // Read only to require that the member is a text; its value is not kept.
            members.text("program_target");
            event.beforeBackup = fileNameOf(members.text("before_backup"));
            event.result = members.text("verification_result");
            event.writeKind = members.writeKind();
            event.restoredBackup = members.optionalText("restored_backup");
            break;
        case RecordFileKind::report:
            event.kind = RecordEventKind::verification;
            event.imageDigest = members.digest("program_target_sha256");
            // As for a pending record, "program_target" must be a text but is not stored.
            members.text("program_target");
            event.beforeBackup = fileNameOf(members.text("before_backup"));
            event.afterBackup = fileNameOf(members.text("after_backup"));
            event.result = members.text("verification_result");
            // A report's kind of write comes from its file name, not from its contents.
            event.writeKind = name.writeKind;
            break;
        default:
            // Any other kind of file name is rejected, even if its contents parse.
            throw RecordReadError("not a record");
    }
    return document;
}

}  // namespace ferrolink::records
