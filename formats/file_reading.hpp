#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Every byte of the regular file at `path` (a symbolic link to one is followed). Throws
/// std::filesystem::filesystem_error with the path: the platform's text when the file cannot be
/// opened or read, "Is a directory" for a folder, FileKindError::notRegular for a device, a FIFO
/// or a socket, which are never opened, so reading one neither blocks nor has effects, and
/// "File too large" when the file holds more than `limit` bytes (a wrong file is not read to its
/// end).
Bytes readFileBytes(const std::filesystem::path& path, std::size_t limit);

/// The same, as text.
std::string readFileText(const std::filesystem::path& path, std::size_t limit);

}  // namespace ferrolink
