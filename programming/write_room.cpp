#include "programming/write_room.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "formats/json_encoding_error.hpp"
#include "formats/rcd_document.hpp"
#include "formats/record_file.hpp"
#include "model/plain_text.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* step, const fs::path& folder, int error) {
    throw fs::filesystem_error(step, folder, std::error_code(error, std::generic_category()));
}

/// Makes and removes a hidden file in `folder`: a folder that refuses it would refuse the record.
void requireNewFiles(const fs::path& folder) {
    std::string name = (folder / ".ferrolink-room-check.XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        fail("cannot create a file in", folder, errno);
    }
    ::close(fd);
    ::unlink(name.c_str());
}

std::uintmax_t freeSpaceOf(const fs::path& folder, const LinkContext& context) {
    if (context.freeSpace) {
        return context.freeSpace(folder);
    }
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    if (error) {
        throw fs::filesystem_error("cannot find the free space of", folder, error);
    }
    return space.available;
}

/// The record folders with the bytes each must take, those on one file system summed.
struct FileSystemNeed {
    fs::path folder;
    std::uintmax_t bytes = 0;
};

}  // namespace

void checkRoomForRecords(const NorixLiveReadResult& before, const std::string& port,
                         const LinkContext& context) {
    const fs::path recordFolder = before.backupURL.parent_path();
    const fs::path& backupFolder = context.backupFolder;
    for (const std::string& text : {port, before.backupURL.string(), before.manifestURL.string(),
                                    recordFolder.string(), backupFolder.string()}) {
        if (!isValidUTF8(text)) {
            throw JSONEncodingError::invalidText();
        }
    }

    createRecordFolder(backupFolder);
    // The pending record with its target copy; the read-back with its manifest, and the report
    // with its target copy.
    const std::vector<FileSystemNeed> needs{
        {recordFolder, radioImageSize + recordJSONBudget},
        {backupFolder, 2 * radioImageSize + 2 * recordJSONBudget},
    };
    std::map<std::uint64_t, FileSystemNeed> byFileSystem;
    for (const FileSystemNeed& need : needs) {
        requireNewFiles(need.folder);
        struct stat status {};
        if (::stat(need.folder.c_str(), &status) != 0) {
            fail("cannot examine", need.folder, errno);
        }
        FileSystemNeed& total = byFileSystem[status.st_dev];
        if (total.folder.empty()) {
            total.folder = need.folder;
        }
        total.bytes += need.bytes;
    }
    // The other cables of the run count with their claims, checked and claimed as one.
    RoomClaims alone;
    RoomClaims& claims = context.roomClaims ? *context.roomClaims : alone;
    const std::lock_guard lock(claims.mutex);
    for (const auto& [device, need] : byFileSystem) {
        const std::uintmax_t others = claims.claimed[device];
        if (freeSpaceOf(need.folder, context) < others + need.bytes + recordSpaceMargin) {
            fail("not enough free space for the records of the write in", need.folder, ENOSPC);
        }
    }
    for (const auto& [device, need] : byFileSystem) {
        claims.claimed[device] += need.bytes;
    }
}

}  // namespace ferrolink::NorixSerialReader
