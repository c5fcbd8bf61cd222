/*
 * Replaces a file with POSIX calls: it writes a uniquely named temporary beside it, syncs it,
 * renames it over the target and syncs the folder. Each failing step removes the temporary and
 * throws filesystem_error carrying the saved errno.
 */
#include "workspace/atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace ferrolink::workspace_files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

/// Creates a new file beside `path` that no one else uses; returns its descriptor.
int createTemporary(const fs::path& path, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0;; ++attempt) {
        temporary = path;
        // The name is hidden and unique per process and call; for example, plan.json becomes
        // ".plan.json.4242-0.tmp". O_EXCL refuses an existing file. After 101 collisions, or on
        // any other error, the call throws.
        temporary.replace_filename("." + path.filename().string() + "." +
                                   std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                                   ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST || attempt == 100) {
            fail("cannot create the file", path, errno);
        }
    }
}

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        // Short writes continue from where they stopped, and a write interrupted by a signal is
        // retried.
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void flushFolder(const fs::path& path) {
    // Syncing the folder makes the rename itself durable. Failing to open or sync the folder is
    // ignored, as the file is already in place.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void writeFileAtomically(const fs::path& path, std::string_view contents) {
    fs::path temporary;
    const int fd = createTemporary(path, temporary);
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    // errno is saved after each step because close and unlink may overwrite it. The write error is
    // reported in preference to the close error.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        fail("cannot write the file", path, !written ? writeError : closeError);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot replace the file", path, error);
    }
    flushFolder(path);
}

}  // namespace ferrolink::workspace_files
