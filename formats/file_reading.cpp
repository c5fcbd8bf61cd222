#include "formats/file_reading.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ferrolink {

namespace {

[[noreturn]] void fail(const char* step, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(step, path,
                                            std::error_code(error, std::generic_category()));
}

template <typename Buffer>
Buffer readWhole(const std::filesystem::path& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        fail("cannot open file", path, errno);
    }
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
