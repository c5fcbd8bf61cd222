/*
 * Saves a file by writing it under a temporary name beside its destination and then renaming it
 * over the destination. TemporaryFile owns the new file's descriptor and name, and unlinks the
 * name on destruction unless keep() was called. writeFileAtomically writes every byte, syncs and
 * closes the file, renames it, marks it kept, then syncs the folder. Every failure is raised
 * through fail as a filesystem_error; an exception thrown before keep() leaves the destructor to
 * remove the temporary file.
 */
#include "cli/atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace ferrolink::cli {

namespace {

[[noreturn]] void fail(const char* step, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(step, path,
                                            std::error_code(error, std::generic_category()));
}

/// A new file beside `path`, removed again unless kept.
class TemporaryFile {
public:
    // Names look like ".report.json.<pid>-<n>.tmp". The atomic counter keeps names from two
    // threads of one process distinct. Up to 100 names are tried, and only while the name is
    // already taken.
    explicit TemporaryFile(const std::filesystem::path& path) {
        static std::atomic<unsigned> counter{0};
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) +
                              "-" + std::to_string(counter++) + ".tmp");
            // Mode 0666 less the umask, as any file the user saves.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST) {
                break;
            }
        }
        // After 100 taken names errno is still EEXIST, which is what gets reported.
        if (fd_ < 0) {
            fail("cannot create file", path, errno);
        }
    }
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!kept_) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    /// Closes the file; returns the errno of close, or 0.
    int close() {
        // fd_ becomes -1 even when close fails, so the destructor never closes the descriptor a
        // second time.
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool kept_ = false;
};

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open folder to sync", folder, errno);
    }
    const int result = ::fsync(fd);
    // errno is read before ::close, which may change it.
    const int error = errno;
    ::close(fd);
    if (result != 0) {
        fail("cannot sync folder", folder, error);
    }
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    TemporaryFile file(path);
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t count =
            ::write(file.fd(), contents.data() + written, contents.size() - written);
        // An interrupted write is retried. A write of zero bytes is reported as EIO, so the loop
        // cannot spin without making progress.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            fail("cannot write file", path, count < 0 ? errno : EIO);
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(file.fd()) != 0) {
        fail("cannot sync file", path, errno);
    }
    if (const int error = file.close(); error != 0) {
        fail("cannot close file", path, error);
    }
    // The rename sits in the same folder as the destination, so any earlier file of that name is
    // replaced in one step. keep() comes only after it, so a failed rename still removes the
    // temporary file.
    if (::rename(file.path().c_str(), path.c_str()) != 0) {
        fail("cannot replace file", path, errno);
    }
    file.keep();
    // Once the rename has succeeded, the temporary name is gone, so a failure to sync the folder
    // leaves the new file in place.
    syncFolder(path.has_parent_path() ? path.parent_path() : ".");
}

}  // namespace ferrolink::cli
