#pragma once

#include <filesystem>
#include <string_view>

namespace ferrolink::workspace_files {

/// Replaces the file at `path` with `contents` as a whole: written to a new temporary file in the
/// same folder, flushed to disk, then renamed over `path`, and the folder flushed. A failure
/// leaves any earlier file untouched and no temporary file behind. Throws
/// std::filesystem::filesystem_error with the platform's text and the path.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace ferrolink::workspace_files
