#include "formats/file_reading.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

/// Every byte of the open regular file `fd` of `size` bytes (its size when opened) into
/// `contents`. A file that grows while it is read is read on, to `limit` bytes at most.
template <typename Buffer>
void readOpenFile(int fd, std::uint64_t size, const std::filesystem::path& path, std::size_t limit,
                  Buffer& contents) {
    if (size > limit) {
        fail("cannot read file", path, EFBIG);
    }
    // One byte more than the size, so that a file that grew is seen at once.
    contents.resize(static_cast<std::size_t>(size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == contents.size()) {
            if (done > limit) {
                fail("cannot read file", path, EFBIG);
            }
            contents.resize(std::min(limit + 1, std::max<std::size_t>(2 * done, 65536)));
        }
        const ssize_t count = ::read(fd, contents.data() + done, contents.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            fail("cannot read file", path, errno);
        }
        if (count == 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    if (done > limit) {
        fail("cannot read file", path, EFBIG);
    }
    contents.resize(done);
}

template <typename Buffer>
void readWhole(const std::filesystem::path& path, std::size_t limit, Buffer& contents) {
    std::uint64_t size = 0;
    const Descriptor file{openRegularFile(path, &size)};
    readOpenFile(file.fd, size, path, limit, contents);
}

}  // namespace

int openRegularFile(const std::filesystem::path& path, std::uint64_t* size) {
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
    if (size != nullptr) {
        *size = static_cast<std::uint64_t>(status.st_size);
    }
    return fd;
}

Bytes readFileBytes(const std::filesystem::path& path, std::size_t limit) {
    Bytes contents;
    readWhole(path, limit, contents);
    return contents;
}

std::string readFileText(const std::filesystem::path& path, std::size_t limit) {
    std::string contents;
    readWhole(path, limit, contents);
    return contents;
}

void readFileText(const std::filesystem::path& path, std::size_t limit, std::string& buffer) {
    readWhole(path, limit, buffer);
}

}  // namespace ferrolink
