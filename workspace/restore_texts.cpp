/*
 * Builds every restore text as a QString from UTF-8 literals and std::string values, with model
 * names, dates and file names formatted by the helpers in the anonymous namespace.
 */
#include "workspace/restore_texts.hpp"

#include "records/identity_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink::RestoreTexts {

namespace {

// Narrow literals are decoded as UTF-8, not Latin-1.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString name(RadioModel model) {
    return WorkspaceTexts::displayName(model);
}

QString date(WallTime time) {
    return text(localDateTime(time));
}

// Only the last path component is shown; question adds the parent folder on a line of its own.
QString fileName(const std::filesystem::path& file) {
    return text(file.filename().string());
}

}  // namespace

QString readingBackups() {
    return text("Reading the backups\u2026");
}

QString backupsFound(RadioModel model, std::size_t count, const std::filesystem::path& folder) {
    // A count of 0 gives "No NAME backup in F yet.", 1 gives "1 NAME backup in F.", and 3 gives "3
    // NAME backups in F, newest first."
    const QString in = text(" in ") + text(folder.string());
    if (count == 0) {
        return text("No ") + name(model) + text(" backup") + in + text(" yet.");
    }
    if (count == 1) {
        return text("1 ") + name(model) + text(" backup") + in + text(".");
    }
    return QString::number(count) + text(" ") + name(model) + text(" backups") + in +
           text(", newest first.");
}

QString chooserHint() {
    return text(
        "A backup is restored only to the radio it was taken from: the radio is read first.");
}

QString questionTitle() {
    return text("Restore Backup");
}

QString question(RadioModel model, const std::string& identity, const QString& port,
                 const std::filesystem::path& backupImage, WallTime takenAt, bool unverified) {
    // The radio line comes from records::shownRadio, given the model's display name and the raw
    // identity text.
    const QString radio = text(records::shownRadio(name(model).toStdString(), identity));
    QString message = text("Restore the ") + name(model) + text(" on ") + port +
                      text(" from its backup of ") + date(takenAt) + text("?\n\nRadio: ") + radio +
                      text("\nBackup: ") + fileName(backupImage) + text("\nFolder: ") +
                      text(backupImage.parent_path().string()) +
                      text(
                          "\n\nThe radio is read and backed up first; it must be the radio this "
                          "backup was taken from.\nThen every block of the radio is written "
                          "with the backup's bytes.");
    // The warning about the replaced write is appended after the description as its own paragraph.
    if (unverified) {
        message += text(
            "\n\nThe last write to this radio has not been verified; the restore "
            "replaces it.");
    }
    return message;
}

QString goAhead() {
    return text("Restore");
}

QString chooseButton() {
    // The ampersand marks R as the button's keyboard accelerator in Qt.
    return text("&Restore\u2026");
}

QString noticeButton() {
    return text("Restore Backup");
}

QString backupNotRestorableTitle() {
    return text("The backup cannot be restored");
}

QString restoring(RadioModel model, WallTime takenAt) {
    return text("Restoring the attached ") + name(model) + text(" from its backup of ") +
           date(takenAt) + text("\u2026");
}

QString restoringActivity() {
    return text("Restoring");
}

QString restoredBlocks(RadioModel model, int acknowledgedBlocks) {
    // With 12 acknowledged blocks this reads "NAME restored: all 12 blocks acknowledged."
    return name(model) + text(" restored: all ") + QString::number(acknowledgedBlocks) +
           text(" blocks acknowledged.");
}

QString restoredSuccessfully(RadioModel model, WallTime takenAt) {
    return name(model) + text(" restored from its backup of ") + date(takenAt) + text(".");
}

QString restoreStoppedTitle() {
    return text("Restore stopped");
}

QString restoreStopped(const QString& description) {
    return text("Restore stopped: ") + description;
}

QString restoreComplete() {
    return text("Restore complete.");
}

// Unlike verifiedMessage, this status line names no files, only the block count.
QString verifiedStatus(int acknowledgedBlocks) {
    return text("Restored ") + QString::number(acknowledgedBlocks) +
           text(" blocks; channels and full readable configuration passed power-cycle read-back.");
}

QString verifiedTitle(RadioModel model) {
    return name(model) + text(" restore verified");
}

QString verifiedMessage(int acknowledgedBlocks, const std::filesystem::path& backup,
                        const std::filesystem::path& report) {
    // The backup and the report appear by file name only, through fileName.
    return text("All ") + QString::number(acknowledgedBlocks) +
           text(
               " write blocks were acknowledged. After the required power cycle, all 32 channels "
               "and the full readable configuration matched the backup ") +
           fileName(backup) + text(".\n\nReport: ") + fileName(report);
}

}  // namespace ferrolink::RestoreTexts
