#include "support/file_contents.hpp"

#include <sys/stat.h>

#include <limits>

#include "formats/file_reading.hpp"

namespace ferrolink::test_support {

Bytes contentsOf(const std::filesystem::path& path) {
    try {
        return readFileBytes(path, std::numeric_limits<std::size_t>::max());
    } catch (const std::filesystem::filesystem_error&) {
        return {};
    }
}

mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace ferrolink::test_support
