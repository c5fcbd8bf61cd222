/*
 * Reads a whole plan file with POSIX calls into a string, retrying reads interrupted by a signal.
 * Each failure closes the descriptor and throws a filesystem error carrying errno and the path;
 * more than 16 MiB stops the read with EFBIG.
 */
#include "workspace/plan_file_reading.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ferrolink {

namespace {

/// Far beyond any plan: a device or a huge file chosen by mistake is refused, not read forever.
constexpr std::size_t maximumPlanFileSize = 16 * 1024 * 1024;

}  // namespace

std::string readPlanFile(const std::filesystem::path& path) {
    // fail always throws, so no line after a call to it runs.
    const auto fail = [&path](int error) {
        throw std::filesystem::filesystem_error("cannot read the file", path,
                                                std::error_code(error, std::generic_category()));
    };
    // O_CLOEXEC keeps the descriptor out of any child process.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            fail(error);
        }
        if (count == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
        // Checked after each append, so up to one 64 KiB chunk beyond the limit is read before the
        // file is refused.
        if (contents.size() > maximumPlanFileSize) {
            ::close(fd);
            fail(EFBIG);
        }
    }
    ::close(fd);
    return contents;
}

}  // namespace ferrolink
