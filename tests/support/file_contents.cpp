/*
 * Reads test files back: contentsOf through the program's readFileBytes with no size cap,
 * growingFile from this process's own command line, and modeOf from stat.
 */
#include "support/file_contents.hpp"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "formats/file_reading.hpp"

namespace ferrolink::test_support {

Bytes contentsOf(const std::filesystem::path& path) {
    try {
        return readFileBytes(path, std::numeric_limits<std::size_t>::max());
    } catch (const std::filesystem::filesystem_error&) {
        // Only filesystem errors become an empty result; any other exception passes through.
        return {};
    }
}

GrowingFile growingFile() {
    GrowingFile file{"/proc/self/cmdline", {}};
    std::ifstream in(file.path, std::ios::binary);
    file.contents.assign(std::istreambuf_iterator<char>(in), {});
    return file;
}

mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // A failed stat leaves the zeroed struct, so a missing file gives 0; the mask keeps the
    // permission, setuid, setgid and sticky bits and drops the file type.
    return info.st_mode & 07777;
}

}  // namespace ferrolink::test_support
