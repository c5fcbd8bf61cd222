#pragma once

#include <QString>
#include <cstddef>
#include <filesystem>
#include <string>

#include "formats/time_text.hpp"
#include "model/radio_model.hpp"

namespace ferrolink {

/// Every text of a restore in the window: the backup chooser, the question, the status lines,
/// the notices and the panel, word for word.
namespace RestoreTexts {

// The chooser.
QString readingBackups();
/// "3 ZP5K backups in FOLDER, newest first.", or that there is none yet.
QString backupsFound(RadioModel model, std::size_t count, const std::filesystem::path& folder);
/// Under the backups: that the radio must be the backup's own.
QString chooserHint();

// The question.
QString questionTitle();
/// Names the radio (its serial number and firmware, as its identity shows them), its cable, the
/// backup and when it was taken, and what the restore does;
/// `unverified` adds that the radio's last write, not verified, is replaced.
QString question(RadioModel model, const std::string& identity, const QString& port,
                 const std::filesystem::path& backupImage, WallTime takenAt, bool unverified);
QString goAhead();
/// The notice's button that restores the backup taken before a write that stopped part-way.
QString noticeButton();
/// The chooser's button that takes the chosen backup on to the question.
QString chooseButton();
QString backupNotRestorableTitle();

// The restore.
QString restoring(RadioModel model, WallTime takenAt);
QString restoringActivity();
QString restoredBlocks(RadioModel model, int acknowledgedBlocks);
QString restoredSuccessfully(RadioModel model, WallTime takenAt);
QString restoreStoppedTitle();
QString restoreStopped(const QString& description);
QString restoreComplete();

// Its verification.
QString verifiedStatus(int acknowledgedBlocks);
QString verifiedTitle(RadioModel model);
QString verifiedMessage(int acknowledgedBlocks, const std::filesystem::path& backup,
                        const std::filesystem::path& report);

}  // namespace RestoreTexts

}  // namespace ferrolink
