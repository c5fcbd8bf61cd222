#pragma once

#include <filesystem>
#include <string_view>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Files written for the record (backups, manifests, program reports) are never replaced,
/// modified or deleted once written.

/// Creates `folder` with any missing intermediate folders; no error when it is already there.
/// Throws std::filesystem::filesystem_error (a std::system_error) with the platform's text and
/// the path.
void createRecordFolder(const std::filesystem::path& folder);

/// Writes `contents` as a new file at `path` and makes it durable before returning: created with
/// no-overwrite (an existing file of that name is an error and is left untouched), written whole,
/// set to mode 0444, flushed to disk, and its folder flushed so the name itself survives a power
/// loss. Throws std::filesystem::filesystem_error with the platform's text and the path; a file
/// that failed part-way is left in place.
void writeRecordFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
void writeRecordFile(const std::filesystem::path& path, const Bytes& contents);
void writeRecordFile(const std::filesystem::path& path, std::string_view contents);

}  // namespace ferrolink
