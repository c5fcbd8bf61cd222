#pragma once

#include <filesystem>
#include <string_view>

namespace ferrolink::cli {

/// Saves `contents` as the whole file at `path`, replacing any file of that name only once the
/// new one is complete: written to a new file in the same folder, flushed to disk, renamed into
/// place, the folder flushed. On any failure the new file is removed and an earlier file of that
/// name is left as it was. Throws std::filesystem::filesystem_error with the platform's text.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace ferrolink::cli
