/*
 * Lists the restorable backups of one radio model. One scan sorts the folder's files into images
 * and manifests, the manifests are read in parallel, and the kept choices are sorted newest first.
 */
#include "workspace/restore_choices.hpp"

#include <algorithm>
#include <optional>
#include <set>

#include "records/folder_scan.hpp"
#include "records/parallel_work.hpp"
#include "records/record_document.hpp"

namespace ferrolink {

std::vector<BackupChoice> backupChoices(const std::filesystem::path& folder, RadioModel model) {
    std::error_code error;
    // Only a folder known to be absent yields nothing; when its existence cannot be checked, the
    // scan still runs.
    if (!std::filesystem::exists(folder, error) && !error) {
        return {};
    }
    const records::FolderScan scan = records::scanRecordFolders({folder});
    std::set<std::filesystem::path> images;
    std::vector<const records::ScannedFile*> manifests;
    for (const records::ScannedFile& file : scan.files) {
        if (file.name.kind == records::RecordFileKind::backupImage) {
            images.insert(file.path);
        } else if (file.name.kind == records::RecordFileKind::backupManifest) {
            manifests.push_back(&file);
        }
    }

    // A fleet's folder holds thousands of manifests: they are read on all cores.
    std::vector<std::optional<BackupChoice>> read(manifests.size());
    // Each task writes only its own slot of read and only reads images, so no locking is needed;
    // the slots keep the manifests' scan order.
    records::forEachInParallel(manifests.size(), [&](std::size_t i) {
        const records::ScannedFile& file = *manifests[i];
        // A manifest whose partner image is not in its own folder is skipped without being read.
        if (!images.contains(file.path.parent_path() / records::partnerName(file.name))) {
            return;
        }
        try {
            const records::RecordDocument document =
                records::readRecordDocument(file.path, file.name);
            if (document.model == model) {
                read[i] =
                    BackupChoice{file.path, model, document.identity.text, document.event.time};
            }
        } catch (...) {
            // Not a backup that could be restored: the restore would refuse it too.
        }
    });

    std::vector<BackupChoice> choices;
    for (auto& choice : read) {
        if (choice) {
            choices.push_back(std::move(*choice));
        }
    }
    std::sort(choices.begin(), choices.end(), [](const BackupChoice& a, const BackupChoice& b) {
        // Two backups from the same second fall back to ascending path text, so their order is the
        // same on every scan.
        if (a.takenAt != b.takenAt) {
            return a.takenAt > b.takenAt;
        }
        return a.manifest.native() < b.manifest.native();
    });
    return choices;
}

}  // namespace ferrolink
