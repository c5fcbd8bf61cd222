#include "records/record_document.hpp"

#include <variant>

#include "formats/file_reading.hpp"
#include "records/record_json.hpp"

namespace ferrolink::records {

namespace {

/// Records are a few kilobytes; a larger file is not one of them.
constexpr std::size_t recordSizeLimit = 1024 * 1024;

class Members {
public:
    explicit Members(RecordMembers members) : members_(std::move(members)) {}

    const std::string& text(const std::string& key) const {
        const auto found = members_.scalars.find(key);
        if (found == members_.scalars.end() ||
            !std::holds_alternative<std::string>(found->second)) {
            throw RecordReadError("\"" + key + "\" is missing or not a text");
        }
        return std::get<std::string>(found->second);
    }

    WallTime time(const std::string& key) const {
        const auto parsed = parseISO8601(text(key));
        if (!parsed) {
            throw RecordReadError("\"" + key + "\" is not a date");
        }
        return *parsed;
    }

    const std::string& digest(const std::string& key) const {
        const std::string& value = text(key);
        const bool hex =
            value.size() == 64 && value.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!hex) {
            throw RecordReadError("\"" + key + "\" is not a SHA-256 digest");
        }
        return value;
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
    std::string text;
    try {
        text = readFileText(path, recordSizeLimit);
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

std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

RecordDocument readRecordDocument(const std::filesystem::path& path, const RecordFileName& name) {
    const Members members = membersOf(path);
    RecordDocument document;
    document.model = members.model();
    document.identity = members.text("radio_identity");
    RecordEvent& event = document.event;
    event.time = members.time("created_at");
    event.record = path;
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
            members.text("program_target");
            event.beforeBackup = fileNameOf(members.text("before_backup"));
            event.result = members.text("verification_result");
            break;
        case RecordFileKind::report:
            event.kind = RecordEventKind::verification;
            event.imageDigest = members.digest("program_target_sha256");
            members.text("program_target");
            event.beforeBackup = fileNameOf(members.text("before_backup"));
            event.afterBackup = fileNameOf(members.text("after_backup"));
            event.result = members.text("verification_result");
            break;
        default:
            throw RecordReadError("not a record");
    }
    return document;
}

}  // namespace ferrolink::records
