#include "records/folder_scan.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include <algorithm>
#include <optional>
#include <set>

#include "records/parallel_work.hpp"

namespace ferrolink::records {

namespace {

namespace fs = std::filesystem;

/// Closes a listed folder on every way out.
struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

void listRecordFiles(const fs::path& folder, std::vector<ScannedFile>& files) {
    const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.c_str()));
    if (!listing) {
        throw fs::filesystem_error("cannot list folder", folder,
                                   std::error_code(errno, std::generic_category()));
    }
    std::vector<ScannedFile> found;
    // The status of each entry is taken relative to the open folder: a fleet's folder holds tens
    // of thousands of files, and each full path would be looked up again from the root.
    while (const dirent* entry = ::readdir(listing.get())) {
        const auto name = classifyRecordFileName(entry->d_name);
        if (!name) {
            continue;
        }
        struct stat status {};
        // A record file is a plain file; a link or a folder of that name is not followed.
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        found.push_back({folder / entry->d_name, *name, (status.st_mode & 0222) != 0,
                         modificationTime(status)});
    }
    std::sort(found.begin(), found.end(), [](const ScannedFile& a, const ScannedFile& b) {
        return a.path.native() < b.path.native();
    });
    files.insert(files.end(), std::make_move_iterator(found.begin()),
                 std::make_move_iterator(found.end()));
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
        std::error_code listError;
        fs::directory_iterator listing(folder, listError);
        if (listError) {
            // A folder given (or the backup folder, before anything was read) that is not there.
            throw fs::filesystem_error("cannot list the records folder", folder, listError);
        }
        for (const fs::directory_entry& entry : listing) {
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
    // Each folder is listed on a thread of its own: a fleet's files are spread over the cables'
    // folders, and taking each file's status is most of the work.
    std::vector<std::vector<ScannedFile>> listed(toList.size());
    std::vector<std::optional<LedgerProblem>> unlisted(toList.size());
    forEachInParallel(toList.size(), [&](std::size_t i) {
        try {
            listRecordFiles(toList[i], listed[i]);
        } catch (const fs::filesystem_error& error) {
            unlisted[i] = LedgerProblem{
                LedgerProblemKind::unreadable, toList[i], error.code().message(), {}, {}, {}};
        }
    });
    FolderScan scan;
    for (std::size_t i = 0; i < toList.size(); ++i) {
        scan.files.insert(scan.files.end(), std::make_move_iterator(listed[i].begin()),
                          std::make_move_iterator(listed[i].end()));
        if (unlisted[i]) {
            scan.problems.push_back(std::move(*unlisted[i]));
        }
    }
    return scan;
}

}  // namespace ferrolink::records
