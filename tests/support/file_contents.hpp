#pragma once

#include <sys/types.h>

#include <filesystem>

#include "formats/byte_buffer.hpp"

namespace ferrolink::test_support {

/// Every byte of the file at `path` (empty when it cannot be read).
Bytes contentsOf(const std::filesystem::path& path);

/// The permission bits of the file at `path`, e.g. 0444.
mode_t modeOf(const std::filesystem::path& path);

}  // namespace ferrolink::test_support
