#include "records/record_document.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <variant>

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

/// The whole file at `path` in `buffer`, which is kept from file to file so that reading
/// thousands of records allocates almost nothing.
void readWhole(const std::filesystem::path& path, std::string& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        throw RecordReadError(std::generic_category().message(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > recordSizeLimit) {
        const int error = errno;
        ::close(fd);
        throw RecordReadError(status.st_size > 0 ? "larger than a record"
                                                 : std::generic_category().message(error));
    }
    // One byte more than the size, so that a file that grew is seen to be larger.
    buffer.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t size = 0;
    while (size < buffer.size()) {
        const ssize_t count = ::read(fd, buffer.data() + size, buffer.size() - size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            throw RecordReadError(std::generic_category().message(error));
        }
        if (count == 0) {
            break;
        }
        size += static_cast<std::size_t>(count);
    }
    ::close(fd);
    if (size > static_cast<std::size_t>(status.st_size)) {
        throw RecordReadError("changed while it was read");
    }
    buffer.resize(size);
}

Members membersOf(const std::filesystem::path& path) {
    thread_local std::string text;
    readWhole(path, text);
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
