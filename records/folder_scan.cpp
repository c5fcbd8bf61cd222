#include "records/folder_scan.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <set>

namespace ferrolink::records {

namespace {

namespace fs = std::filesystem;

void listRecordFiles(const fs::path& folder, std::vector<ScannedFile>& files) {
    std::vector<ScannedFile> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const auto name = classifyRecordFileName(entry.path().filename().native());
        if (!name) {
            continue;
        }
        struct stat status {};
        // A record file is a plain file; a link or a folder of that name is not followed.
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        found.push_back(
            {entry.path(), *name, (status.st_mode & 0222) != 0, modificationTime(status)});
    }
    std::sort(found.begin(), found.end(), [](const ScannedFile& a, const ScannedFile& b) {
        return a.path.native() < b.path.native();
    });
    files.insert(files.end(), found.begin(), found.end());
}

}  // namespace

WallTime modificationTime(const struct stat& status) {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(
        std::chrono::seconds(status.st_mtim.tv_sec) +
        std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
}

FolderScan scanRecordFolders(const std::vector<std::filesystem::path>& folders) {
    std::vector<fs::path> toList;
    std::set<fs::path> seen;
    const auto add = [&](const fs::path& folder) {
        if (seen.insert(fs::weakly_canonical(folder)).second) {
            toList.push_back(folder);
        }
    };
    for (const fs::path& folder : folders) {
        add(folder);
        std::vector<fs::path> subfolders;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            std::error_code error;
            if (entry.is_directory(error) && !entry.is_symlink(error)) {
                subfolders.push_back(entry.path());
            }
        }
        std::sort(subfolders.begin(), subfolders.end());
        for (const fs::path& subfolder : subfolders) {
            add(subfolder);
        }
    }
    FolderScan scan;
    for (const fs::path& folder : toList) {
        try {
            listRecordFiles(folder, scan.files);
        } catch (const fs::filesystem_error& error) {
            scan.problems.push_back(
                {LedgerProblemKind::unreadable, folder, error.code().message(), {}, {}, {}});
        }
    }
    return scan;
}

}  // namespace ferrolink::records
