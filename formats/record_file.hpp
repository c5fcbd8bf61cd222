#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Files written for the record (backups, manifests, program reports) are never replaced,
/// modified or deleted once written. Every file written here appears under its final name only
/// complete. Where the file system has unnamed temporary files (O_TMPFILE), a record file is
/// written to one, flushed and only then linked under its name, so a process killed at any moment
/// leaves no name at all; elsewhere it goes through a hidden temporary file in the same folder
/// (".<name>.XXXXXX"), which a crash can leave behind. A failed write leaves no partial file.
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
/// never leaves one file of the set without the other. The names are then made in the given order
/// with no-overwrite (an existing file of that name is the error EEXIST and stays untouched) and
/// the folders are flushed so the names survive a power loss. Callers give the file that names the
/// others (the manifest, the record, the report) last: a process killed between two names leaves
/// at most an image without its manifest, an unfinished backup, never a manifest that names a
/// missing file. A name that is already taken is found before anything is written; should naming
/// a later file still fail, the files already named stay, since they are complete.
///
/// Once the files are named, hidden temporary files of this writer's own pattern for record files
/// (".<name>.norixraw.XXXXXX", ".<name>.json.XXXXXX") that a killed process left in the same folder
/// more than a day ago are removed.
void writeRecordFiles(std::initializer_list<NewRecordFile> files);

/// Writes one new record file as above.
void writeRecordFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);
void writeRecordFile(const std::filesystem::path& path, const Bytes& contents);
void writeRecordFile(const std::filesystem::path& path, std::string_view contents);

/// Saves a file the user keeps editing (a plan file): the whole of `contents` replaces the file at
/// `path` in one step, or the earlier file stays exactly as it was. Written to a temporary file in
/// the same folder, flushed, renamed over `path`, and the folder flushed. A new file gets mode
/// 0644 less the umask; a replaced file keeps its mode. A symbolic link at `path` is replaced by
/// the file, not followed. Only a writable regular file is ever replaced: a read-only file (such
/// as a backup) is FileKindError::readOnly, a device, FIFO or socket FileKindError::notRegular and
/// a folder EISDIR, each refused before anything is written, whatever the process's privileges.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

/// How files reach the disk here, for the process that changes it. Tests stand in a slow disk or
/// a file system without unnamed temporary files.
struct FileWritingOptions {
    /// Flushes a file or folder to disk as fsync(2) does; empty: fsync(2) itself.
    std::function<int(int fd)> flush;
    /// Whether record files use unnamed temporary files where the file system has them.
    bool unnamedTemporaries = true;
};
FileWritingOptions& fileWritingOptions();

}  // namespace ferrolink
