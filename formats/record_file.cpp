#include "formats/record_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "formats/file_kind_error.hpp"

namespace ferrolink {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* step, const fs::path& path, std::error_code error) {
    throw fs::filesystem_error(step, path, error);
}

[[noreturn]] void fail(const char* step, const fs::path& path, int error) {
    fail(step, path, std::error_code(error, std::generic_category()));
}

int flushToDisk(int fd) {
    const auto& flush = fileWritingOptions().flush;
    return flush ? flush(fd) : ::fsync(fd);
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
    if (flushToDisk(fd.get()) != 0) {
        fail("cannot sync folder", folder, errno);
    }
}

constexpr std::size_t suffixLength = 6;

/// ".<name>.XXXXXX" beside `finalPath`, the X's random. The leading dot keeps it out of sight and
/// apart from every record and plan name; the name part is cut so the whole fits a folder entry.
fs::path temporaryName(const fs::path& finalPath) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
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

/// Whether an unnamed file can be given a name by an unprivileged process: through its entry in
/// /proc/self/fd.
bool unnamedFilesCanBeLinked() {
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

/// A new file on its way to its final name; gone again on every way out unless it has been given
/// that name. It is a hidden file beside the final name, or, for a record where the file system
/// has them, an unnamed file in the final folder (O_TMPFILE), so that a process killed before the
/// file is named leaves nothing behind. Errors carry the final path.
class TemporaryFile {
public:
    /// A hidden file, created with `mode` (less the umask) and O_EXCL under a fresh name.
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

    /// The file of a new record: unnamed where it can be, otherwise hidden.
    static std::unique_ptr<TemporaryFile> forRecord(const fs::path& finalPath) {
#ifdef O_TMPFILE
        if (fileWritingOptions().unnamedTemporaries && unnamedFilesCanBeLinked()) {
            const int fd =
                ::open(folderOf(finalPath).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0) {
                return std::unique_ptr<TemporaryFile>(new TemporaryFile(finalPath, Unnamed{fd}));
            }
            // Without support in the kernel or the file system the hidden file serves; any other
            // error (no folder, no permission) is the save's error.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                fail("cannot create file", finalPath, errno);
            }
        }
#endif
        return std::make_unique<TemporaryFile>(finalPath, 0600);
    }

    ~TemporaryFile() {
        if (!placed_) {
            fd_.reset(-1);
            if (!path_.empty()) {
                ::unlink(path_.c_str());
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    /// The hidden file's path; empty for an unnamed file.
    const fs::path& path() const {
        return path_;
    }
    const fs::path& finalPath() const {
        return finalPath_;
    }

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

    /// Flushes the contents to disk and closes a hidden file. An unnamed file stays open until it
    /// is named: closing it would lose it.
    void finish() {
        if (flushToDisk(fd_.get()) != 0) {
            fail("cannot sync file", finalPath_, errno);
        }
        if (path_.empty()) {
            return;
        }
        if (const int error = fd_.close(); error != 0) {
            fail("cannot close file", finalPath_, error);
        }
    }

    /// Gives the finished file its final name without ever replacing a file: link(2) fails with
    /// EEXIST when the name is taken, whatever is there.
    void linkIntoPlace() {
        const std::string source =
            path_.empty() ? "/proc/self/fd/" + std::to_string(fd_.get()) : path_.string();
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, finalPath_.c_str(),
                     path_.empty() ? AT_SYMLINK_FOLLOW : 0) != 0) {
            fail("cannot create record file", finalPath_, errno);
        }
        markPlaced();
        fd_.reset(-1);
        // The record is complete under its own name; a second name that cannot be dropped is a
        // hidden, complete copy and no reason to call the record failed.
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    /// The file now lives under its final name: it is no longer removed.
    void markPlaced() {
        placed_ = true;
    }

private:
    /// An open unnamed file.
    struct Unnamed {
        int fd;
    };
    TemporaryFile(fs::path finalPath, Unnamed unnamed)
        : finalPath_(std::move(finalPath)), fd_(unnamed.fd) {}

    fs::path finalPath_;
    fs::path path_;
    Descriptor fd_;
    bool placed_ = false;
};

bool nameTaken(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

/// Whether `name` is one of the hidden temporary names this writer gives record files:
/// "." + a ".norixraw" or ".json" name + "." + six letters or digits.
bool isRecordTemporaryName(const std::string& name) {
    if (name.size() < 2 + suffixLength + 5 || name.front() != '.' ||
        name[name.size() - suffixLength - 1] != '.') {
        return false;
    }
    const std::string_view suffix = std::string_view(name).substr(name.size() - suffixLength);
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
        return false;
    }
    const std::string_view recordName =
        std::string_view(name).substr(1, name.size() - suffixLength - 2);
    return recordName.ends_with(".norixraw") || recordName.ends_with(".json");
}

/// Removes what killed saves left in `folder` more than a day ago. Best effort: a file that
/// cannot be examined or removed stays.
void removeStaleTemporaries(const fs::path& folder) {
    constexpr auto staleAfter = std::chrono::hours(24);
    const auto now = std::chrono::system_clock::now();
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        if (!isRecordTemporaryName(path.filename().string())) {
            continue;
        }
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        const auto modified = std::chrono::system_clock::from_time_t(status.st_mtime);
        if (now - modified > staleAfter) {
            ::unlink(path.c_str());
        }
    }
}

/// Refuses to replace what is not a writable regular file; a symbolic link is replaced itself.
/// Returns the mode the saved file keeps, if it replaces one.
std::optional<mode_t> replaceableMode(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    if (S_ISLNK(status.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) == 0) {
            return target.st_mode & 07777;
        }
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        fail("cannot replace file", path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        fail("cannot replace file", path, FileKindError::notRegular);
    }
    // The mode bits count even where the process could write anyway (as root can).
    if ((status.st_mode & 0222) == 0 ||
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        fail("cannot replace file", path, FileKindError::readOnly);
    }
    return status.st_mode & 07777;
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
    std::vector<std::unique_ptr<TemporaryFile>> temporaries;
    for (const NewRecordFile& file : files) {
        TemporaryFile& temporary = *temporaries.emplace_back(TemporaryFile::forRecord(file.path));
        temporary.write(file.data, file.size);
        temporary.setMode(0444);
        temporary.finish();
    }
    for (const auto& temporary : temporaries) {
        temporary->linkIntoPlace();
    }
    std::optional<fs::path> synced;
    for (const NewRecordFile& file : files) {
        const fs::path folder = folderOf(file.path);
        if (folder != synced) {
            syncFolder(folder);
            removeStaleTemporaries(folder);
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
    const std::optional<mode_t> replacedMode = replaceableMode(path);
    TemporaryFile temporary(path, 0644);
    temporary.write(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
    if (replacedMode) {
        temporary.setMode(*replacedMode);
    }
    temporary.finish();
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) {
        fail("cannot replace file", path, errno);
    }
    temporary.markPlaced();
    syncFolder(folderOf(path));
}

FileWritingOptions& fileWritingOptions() {
    static FileWritingOptions options;
    return options;
}

}  // namespace ferrolink
