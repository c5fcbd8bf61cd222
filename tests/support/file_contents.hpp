#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "formats/byte_buffer.hpp"

namespace ferrolink::test_support {

/// Every byte of the file at `path` (empty when it cannot be read).
Bytes contentsOf(const std::filesystem::path& path);

/// A regular file that holds more than its size says, as a file that grows between its open and
/// its read does: one of Linux's kernel files, 0 bytes by its size. `contents` is what it holds
/// as a plain stream reads it, empty where there is no such file.
struct GrowingFile {
    std::filesystem::path path;
    std::string contents;
};
GrowingFile growingFile();

/// The permission bits of the file at `path`, e.g. 0444.
mode_t modeOf(const std::filesystem::path& path);

}  // namespace ferrolink::test_support
