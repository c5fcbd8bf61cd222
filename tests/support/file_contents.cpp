#include "support/file_contents.hpp"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace ferrolink::test_support {

Bytes contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace ferrolink::test_support
