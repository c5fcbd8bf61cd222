#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Every byte of the file at `path`. Throws std::filesystem::filesystem_error with the platform's
/// text and the path when the file cannot be opened or read, and with "File too large" when it
/// holds more than `limit` bytes (a device or a wrong file is not read to its end).
Bytes readFileBytes(const std::filesystem::path& path, std::size_t limit);

/// The same, as text.
std::string readFileText(const std::filesystem::path& path, std::size_t limit);

}  // namespace ferrolink
