#pragma once

#include <sys/stat.h>
#include <cstdint>

#include <filesystem>
#include <vector>

#include "records/fleet_ledger.hpp"
#include "records/record_names.hpp"

namespace ferrolink::records {

/// A file of a record folder whose name says it is a record file.
struct ScannedFile {
    std::filesystem::path path;
    RecordFileName name;
    /// Any of the write permissions is set.
    bool writable = false;
    WallTime modified{};
};

/// What the folders hold: their record files, in folder and name order, and the subfolders that
/// could not be listed.
struct FolderScan {
    std::vector<ScannedFile> files;
    std::vector<LedgerProblem> problems;
};

/// The last modification time of a file from its stat(2) status.
WallTime modificationTime(const struct stat& status);

/// Lists the record files of each folder and of its subfolders one level down, where the command
/// line puts the files of each cable. A folder reached twice (given twice, or given and also a
/// subfolder of another) is listed once. Throws std::filesystem::filesystem_error when a folder
/// given cannot be listed; a subfolder that cannot be listed is a problem of the scan.
FolderScan scanRecordFolders(const std::vector<std::filesystem::path>& folders);

}  // namespace ferrolink::records
