#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Files written for the record (backups, manifests, program reports) are never replaced,
/// modified or deleted once written. Every file written here appears under its final name only
/// complete: it is written to a hidden temporary file in the same folder (".<name>.XXXXXX"),
/// flushed, and only then given its name; a failed write removes the temporary file and leaves no
/// partial file behind, and a crash at any moment leaves at most a hidden temporary file.
///
/// Errors are std::filesystem::filesystem_error (a std::system_error) with the platform's text and
/// the final path.

/// Creates `folder` with any missing intermediate folders; no error when it is already there.
void createRecordFolder(const std::filesystem::path& folder);

/// One new file of a record: its final path and its bytes (not owned).
struct NewRecordFile {
    NewRecordFile(std::filesystem::path path, const Bytes& contents);
    NewRecordFile(std::filesystem::path path, std::string_view contents);
    NewRecordFile(std::filesystem::path path, const std::uint8_t* data, std::size_t size);

    std::filesystem::path path;
    const std::uint8_t* data;
    std::size_t size;
};

/// Writes new record files that belong together (an image and its manifest), in the given order,
/// and makes them durable before returning. Each is written whole to its temporary file, set to
/// mode 0444 and flushed before any of them is given its name, so a full disk or a write error
/// never leaves one file of the set without the other. The names are then made with no-overwrite
/// (an existing file of that name is the error EEXIST and stays untouched) and the folders are
/// flushed so the names survive a power loss. A name that is already taken is found before
/// anything is written; should naming a later file still fail, the files already named stay, since
/// they are complete.
void writeRecordFiles(std::initializer_list<NewRecordFile> files);

/// Writes one new record file as above.
void writeRecordFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
void writeRecordFile(const std::filesystem::path& path, const Bytes& contents);
void writeRecordFile(const std::filesystem::path& path, std::string_view contents);

/// Saves a file the user keeps editing (a plan file): the whole of `contents` replaces the file at
/// `path` in one step, or the earlier file stays exactly as it was. Written to a temporary file in
/// the same folder, flushed, renamed over `path`, and the folder flushed. A new file gets mode
/// 0644 less the umask; a replaced file keeps its mode. A symbolic link at `path` is replaced by
/// the file, not followed.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace ferrolink
