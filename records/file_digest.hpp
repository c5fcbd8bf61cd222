#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

namespace ferrolink::records {

/// SHA-256 of the regular file at `path` as 64 lower-case hexadecimal digits, read in large
/// pieces without holding the whole file; `onRead` (optional) is told the size of every piece
/// read. The file is opened as every file the program reads (openRegularFile): a FIFO or a device
/// fails at once. Throws std::filesystem::filesystem_error with the platform's text when the file
/// cannot be opened or read, FileKindError::notRegular for what is not a regular file, and "File
/// too large" for a file of more than `limit` bytes (when given), before it is read.
std::string sha256OfFile(const std::filesystem::path& path,
                         std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
                         const std::function<void(std::size_t)>& onRead = {});

}  // namespace ferrolink::records
