#include "formats/file_reading.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "formats/file_kind_error.hpp"

namespace ferrolink {

namespace {

[[noreturn]] void fail(const char* step, const std::filesystem::path& path, std::error_code error) {
    throw std::filesystem::filesystem_error(step, path, error);
}

[[noreturn]] void fail(const char* step, const std::filesystem::path& path, int error) {
    fail(step, path, std::error_code(error, std::generic_category()));
}

/// Refuses what is not a regular file.
void requireRegular(const struct stat& status, const std::filesystem::path& path) {
    if (S_ISDIR(status.st_mode)) {
        fail("cannot open file", path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        fail("cannot open file", path, FileKindError::notRegular);
    }
}

/// Opens the regular file at `path` for reading. The kind is checked before the open, so that a
/// device or a FIFO is never opened, and again on the open file, in case the name changed hands
/// in between; the open does not wait, should it meet a FIFO after all.
int openRegular(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        fail("cannot open file", path, errno);
    }
    requireRegular(status, path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        fail("cannot open file", path, errno);
    }
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        fail("cannot open file", path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        requireRegular(status, path);
    }
    return fd;
}

template <typename Buffer>
Buffer readWhole(const std::filesystem::path& path, std::size_t limit) {
    const int fd = openRegular(path);
    Buffer contents;
    char chunk[65536];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            fail("cannot read file", path, error);
        }
        if (count == 0) {
            break;
        }
        if (contents.size() + static_cast<std::size_t>(count) > limit) {
            ::close(fd);
            fail("cannot read file", path, EFBIG);
        }
        contents.insert(contents.end(), chunk, chunk + count);
    }
    ::close(fd);
    return contents;
}

}  // namespace

Bytes readFileBytes(const std::filesystem::path& path, std::size_t limit) {
    return readWhole<Bytes>(path, limit);
}

std::string readFileText(const std::filesystem::path& path, std::size_t limit) {
    return readWhole<std::string>(path, limit);
}

}  // namespace ferrolink
