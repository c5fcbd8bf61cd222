#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace ferrolink::records {

/// SHA-256 of the file at `path` as 64 lower-case hexadecimal digits, read in large pieces
/// without holding the whole file; `onRead` (optional) is told the size of every piece read.
/// Throws std::filesystem::filesystem_error with the platform's text when the file cannot be
/// opened or read.
std::string sha256OfFile(const std::filesystem::path& path,
                         const std::function<void(std::size_t)>& onRead = {});

}  // namespace ferrolink::records
