#include "link/record_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace ferrolink {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* step, const fs::path& path, int error) {
    throw fs::filesystem_error(step, path, std::error_code(error, std::generic_category()));
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

/// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    /// Closes now and returns the errno of close, or 0.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

void syncFolder(const fs::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail("cannot open folder to sync", folder, errno);
    }
    if (::fsync(fd.get()) != 0) {
        fail("cannot sync folder", folder, errno);
    }
}

/// ".<name>.XXXXXX" beside `finalPath`, the X's random. The leading dot keeps it out of sight and
/// apart from every record and plan name; the name part is cut so the whole fits a folder entry.
fs::path temporaryName(const fs::path& finalPath) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr std::size_t suffixLength = 6;
    // Drawn afresh for every name, so that processes forked from one another never share a
    // sequence of names.
    std::random_device random;
    std::string name = finalPath.filename().native();
    name.resize(std::min<std::size_t>(name.size(), NAME_MAX - suffixLength - 2));
    name = "." + name + ".";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(letters) - 2);
    for (std::size_t i = 0; i < suffixLength; ++i) {
        name += letters[pick(random)];
    }
    return folderOf(finalPath) / name;
}

/// A new hidden file beside the file it will become; removed again on every way out unless it
/// has been given its final name. Errors carry the final path.
class TemporaryFile {
public:
    /// Created with `mode` (less the umask) and O_EXCL under a fresh name.
    TemporaryFile(fs::path finalPath, mode_t mode) : finalPath_(std::move(finalPath)) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = temporaryName(finalPath_);
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                fd_.reset(fd);
                return;
            }
            if (errno != EEXIST) {
                fail("cannot create file", finalPath_, errno);
            }
        }
        fail("cannot create file", finalPath_, EEXIST);
    }
    ~TemporaryFile() {
        if (!placed_) {
            fd_.reset(-1);
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return path_; }
    const fs::path& finalPath() const { return finalPath_; }

    void write(const std::uint8_t* data, std::size_t size) {
        std::size_t written = 0;
        while (written < size) {
            const ssize_t count = ::write(fd_.get(), data + written, size - written);
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                fail("cannot write file", finalPath_, errno);
            }
            if (count == 0) {
                fail("cannot write file", finalPath_, EIO);
            }
            written += static_cast<std::size_t>(count);
        }
    }

    void setMode(mode_t mode) {
        if (::fchmod(fd_.get(), mode) != 0) {
            fail("cannot set file permissions", finalPath_, errno);
        }
    }

    /// Flushes the contents to disk and closes the file.
    void finish() {
        if (::fsync(fd_.get()) != 0) {
            fail("cannot sync file", finalPath_, errno);
        }
        if (const int error = fd_.close(); error != 0) {
            fail("cannot close file", finalPath_, error);
        }
    }

    /// The file now lives under its final name: it is no longer removed.
    void markPlaced() { placed_ = true; }

private:
    fs::path finalPath_;
    fs::path path_;
    Descriptor fd_;
    bool placed_ = false;
};

bool nameTaken(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

/// Gives the finished temporary file its final name without ever replacing a file: link(2) fails
/// with EEXIST when the name is taken, whatever is there.
void linkIntoPlace(TemporaryFile& temporary) {
    if (::link(temporary.path().c_str(), temporary.finalPath().c_str()) != 0) {
        fail("cannot create record file", temporary.finalPath(), errno);
    }
    temporary.markPlaced();
    // The record is complete under its own name; a second name that cannot be dropped is a
    // hidden, complete copy and no reason to call the record failed.
    ::unlink(temporary.path().c_str());
}

}  // namespace

NewRecordFile::NewRecordFile(std::filesystem::path path, const std::uint8_t* data, std::size_t size)
    : path(std::move(path)), data(data), size(size) {}

NewRecordFile::NewRecordFile(std::filesystem::path path, const Bytes& contents)
    : NewRecordFile(std::move(path), contents.data(), contents.size()) {}

NewRecordFile::NewRecordFile(std::filesystem::path path, std::string_view contents)
    : NewRecordFile(std::move(path), reinterpret_cast<const std::uint8_t*>(contents.data()),
                    contents.size()) {}

void createRecordFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
}

void writeRecordFiles(std::initializer_list<NewRecordFile> files) {
    for (const NewRecordFile& file : files) {
        if (nameTaken(file.path)) {
            fail("cannot create record file", file.path, EEXIST);
        }
    }
    std::deque<TemporaryFile> temporaries;
    for (const NewRecordFile& file : files) {
        TemporaryFile& temporary = temporaries.emplace_back(file.path, 0600);
        temporary.write(file.data, file.size);
        temporary.setMode(0444);
        temporary.finish();
    }
    for (TemporaryFile& temporary : temporaries) {
        linkIntoPlace(temporary);
    }
    std::optional<fs::path> synced;
    for (const NewRecordFile& file : files) {
        const fs::path folder = folderOf(file.path);
        if (folder != synced) {
            syncFolder(folder);
            synced = folder;
        }
    }
}

void writeRecordFile(const std::filesystem::path& path, const std::uint8_t* data,
                     std::size_t size) {
    writeRecordFiles({NewRecordFile(path, data, size)});
}

void writeRecordFile(const std::filesystem::path& path, const Bytes& contents) {
    writeRecordFiles({NewRecordFile(path, contents)});
}

void writeRecordFile(const std::filesystem::path& path, std::string_view contents) {
    writeRecordFiles({NewRecordFile(path, contents)});
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    struct stat existing {};
    const bool replaces = ::stat(path.c_str(), &existing) == 0;
    TemporaryFile temporary(path, 0644);
    temporary.write(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
    if (replaces) {
        temporary.setMode(existing.st_mode & 07777);
    }
    temporary.finish();
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        fail("cannot replace file", path, errno);
    }
    temporary.markPlaced();
    syncFolder(folderOf(path));
}

}  // namespace ferrolink
