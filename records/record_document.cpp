#include "records/record_document.hpp"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "formats/file_reading.hpp"

namespace ferrolink::records {

namespace {

using nlohmann::json;

/// Records are a few kilobytes; a larger file is not one of them.
constexpr std::size_t recordSizeLimit = 1024 * 1024;

using Scalar = std::variant<std::nullptr_t, bool, std::int64_t, std::string>;

/// Keeps the scalar members of the top-level object and passes over everything nested, so a
/// manifest's hundreds of block addresses cost no allocation.
class TopLevelMembers final : public json::json_sax_t {
public:
    std::map<std::string, Scalar> members;
    bool isObject = false;
    std::string error;

    bool null() override { return keep(nullptr); }
    bool boolean(bool value) override { return keep(value); }
    bool number_integer(json::number_integer_t value) override {
        return keep(static_cast<std::int64_t>(value));
    }
    bool number_unsigned(json::number_unsigned_t value) override {
        return value > static_cast<json::number_unsigned_t>(INT64_MAX)
                   ? keep(nullptr)
                   : keep(static_cast<std::int64_t>(value));
    }
    bool number_float(json::number_float_t, const json::string_t&) override {
        return keep(nullptr);
    }
    bool string(json::string_t& value) override { return keep(std::move(value)); }
    bool binary(json::binary_t&) override { return keep(nullptr); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            isObject = true;
        }
        ++depth_;
        return true;
    }
    bool key(json::string_t& value) override {
        if (depth_ == 1) {
            key_ = std::move(value);
        }
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const json::exception&) override {
        error = "not valid JSON at byte " + std::to_string(position);
        return false;
    }

private:
    template <typename Value>
    bool keep(Value&& value) {
        if (depth_ == 1) {
            members[key_] = Scalar(std::forward<Value>(value));
        }
        return true;
    }

    int depth_ = 0;
    std::string key_;
};

class Members {
public:
    explicit Members(std::map<std::string, Scalar> members) : members_(std::move(members)) {}

    const std::string& text(const std::string& key) const {
        const auto found = members_.find(key);
        if (found == members_.end() || !std::holds_alternative<std::string>(found->second)) {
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
    std::map<std::string, Scalar> members_;
};

Members membersOf(const std::filesystem::path& path) {
    std::string text;
    try {
        text = readFileText(path, recordSizeLimit);
    } catch (const std::filesystem::filesystem_error& error) {
        throw RecordReadError(error.code().message());
    }
    TopLevelMembers handler;
    if (!json::sax_parse(text, &handler)) {
        throw RecordReadError(handler.error.empty() ? "not valid JSON" : handler.error);
    }
    if (!handler.isObject) {
        throw RecordReadError("not a JSON object");
    }
    return Members(std::move(handler.members));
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
