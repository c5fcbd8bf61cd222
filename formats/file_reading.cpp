#include "formats/file_reading.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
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
    // One byte more than the size, so that a file that grew is seen at once; no more than one
    // byte over the limit for a file that is refused before it is read.
    contents.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, limit)) + 1);
    // Room for one byte over the limit, so that a file that grew past it is seen; the largest
    // limit has no byte beyond it.
    const std::size_t most = limit < std::numeric_limits<std::size_t>::max() ? limit + 1 : limit;
    std::size_t done = 0;
    readInPieces(
        fd, size, limit, path,
        [&] {
            if (done == contents.size()) {
                contents.resize(std::min(most, std::max<std::size_t>(2 * done, 65536)));
            }
            return std::as_writable_bytes(std::span(contents)).subspan(done);
        },
        [&](std::size_t count) { done += count; });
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

void readInPieces(int fd, std::uint64_t size, std::uint64_t limit,
                  const std::filesystem::path& path,
                  const std::function<std::span<std::byte>()>& room,
                  const std::function<void(std::size_t count)>& took) {
    if (size > limit) {
        fail("cannot read file", path, EFBIG);
    }
    std::uint64_t done = 0;
    for (;;) {
        const std::span<std::byte> into = room();
        const ssize_t count = ::read(fd, into.data(), into.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            fail("cannot read file", path, errno);
        }
        if (count == 0) {
            return;
        }
        done += static_cast<std::uint64_t>(count);
        if (done > limit) {
            fail("cannot read file", path, EFBIG);
        }
        took(static_cast<std::size_t>(count));
    }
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
