/*
 * Builds every user-facing string of the workspace as a fresh QString. Some are fixed sentences.
 * Others splice in a radio model's display name, a count, a description, a command or a file path.
 * No function keeps state, so they can be called in any order and any number of times. Literals
 * pass through the local text helper, which decodes UTF-8 so that characters such as "…" and "—"
 * survive. Model names come from rawValue, and paths are converted with
 * std::filesystem::path::string, sometimes keeping only the file name.
 */
#include "workspace/workspace_texts.hpp"

namespace ferrolink::WorkspaceTexts {

namespace {

// Decodes a null-terminated UTF-8 literal; used for every literal in this file, so the ellipsis
// and dash characters in the texts appear as single characters.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

QString displayName(RadioModel model) {
    // rawValue yields a string_view, which need not end in a terminator, so its data and explicit
    // size are both passed on rather than the pointer alone.
    const std::string_view name = rawValue(model);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString modelSelected(RadioModel model) {
    // The model name leads the sentence, e.g. a model whose raw value is "ZP5K" gives "ZP5K
    // selected. Ready to read the attached radio."
    return displayName(model) + text(" selected. Ready to read the attached radio.");
}

QString chooseModelThenRead() {
    return text("Choose ZP5K or ZP5Ki, then read the attached radio.");
}

QString chooseCableThenRead() {
    return text("Choose the cable, then read the attached radio.");
}

QString connectionListRefreshed() {
    return text("Connection list refreshed. Choose the programming cable.");
}

QString resettingConnection() {
    return text("Resetting the serial connection and refreshing the cable…");
}

QString connectionRefreshed() {
    return text("Serial connection refreshed. Choose ZP5K or ZP5Ki before reading.");
}

QString cableNotReset() {
    return text("The cable could not be reset. Reseat it, then refresh again.");
}

QString noCableTitle() {
    return text("No cable selected");
}

QString noCableMessage() {
    return text(
        "Connect one powered-on radio, click Refresh Cables, and select the programming cable.");
}

QString chooseRadioTypeTitle() {
    return text("Choose the radio type");
}

QString chooseRadioTypeMessage() {
    return text("Select ZP5K or ZP5Ki in the main bar before reading.");
}

QString readingAttached(RadioModel model) {
    // The name sits between two literals, e.g. "Reading the attached ZP5K…", with the ellipsis
    // coming from the UTF-8 literal.
    return text("Reading the attached ") + displayName(model) + text("…");
}

QString readingAndIdentifying() {
    return text("Reading and identifying the attached radio…");
}

QString readAndBackedUp(RadioModel model) {
    return displayName(model) + text(" read and backed up. Ready to program.");
}

QString readStopped(RadioModel model) {
    return displayName(model) + text(" read stopped safely. No write was attempted.");
}

QString readRadioFirstTitle() {
    return text("Read radio first");
}

QString readRadioFirstMessage() {
    return text(
        "Click Read Radio. Programming stays locked until the attached radio is identified and "
        "its immutable backup is complete.");
}

QString preparingCompanyProgramming(RadioModel model) {
    return text("Preparing the backed-up ") + displayName(model) +
           text(" for company programming…");
}

QString programmedBlocks(RadioModel model, int acknowledgedBlocks) {
    // The count is formatted with QString::number as given, e.g. 630 yields "ZP5K programmed: all
    // 630 blocks acknowledged."; the word "all" is fixed text and does not depend on the count.
    return displayName(model) + text(" programmed: all ") + QString::number(acknowledgedBlocks) +
           text(" blocks acknowledged.");
}

QString programmedSuccessfully(RadioModel model) {
    return displayName(model) + text(" programmed successfully.");
}

QString programmingStopped(const QString& description) {
    return text("Programming stopped: ") + description;
}

QString writeStoppedNotice(const QString& description, const std::filesystem::path& backup) {
    // An empty path means there is no backup to name, so the description is returned unchanged;
    // otherwise a blank line separates it from the backup's full path.
    if (backup.empty()) {
        return description;
    }
    return description + text("\n\nBackup to restore from: ") +
           QString::fromStdString(backup.string());
}

QString cableCheckOffer() {
    return text("Cable Check\u2026");
}

QString companyProgrammingStoppedTitle() {
    return text("Company programming stopped");
}

QString programmingComplete() {
    return text("Programming complete.");
}

QString selectCableFirst(RadioModel model) {
    return text("Select the ") + displayName(model) + text(" programming cable first.");
}

QString readingPowerCycled(RadioModel model) {
    return text("Reading the power-cycled ") + displayName(model) +
           text(" for final verification…");
}

// The 630 blocks here and in verifiedMessage are fixed wording, not taken from programmedBlocks'
// count or any other value.
QString verifiedStatus() {
    return text(
        "Programmed 630 blocks; channels, zones, selector mapping, and full readable "
        "configuration passed power-cycle read-back.");
}

QString verifiedTitle(RadioModel model) {
    return displayName(model) + text(" programming verified");
}

QString verifiedMessage(const std::filesystem::path& report) {
    // Only the report's file name is appended, not its folder, e.g. a report at
    // records/r1/report.json shows "report.json".
    return text(
               "All 630 write blocks were acknowledged. After the required power cycle, all 32 "
               "channels plus the complete readable company configuration—including zones and "
               "selector mapping—matched.\n\nReport: ") +
           QString::fromStdString(report.filename().string());
}

QString pendingWriteNeedsVerification() {
    return text("Pending write still needs verification.");
}

QString verificationIncompleteTitle(RadioModel model) {
    return displayName(model) + text(" verification did not complete");
}

QString attachNextRadio(std::optional<RadioModel> model) {
    // Without a model the generic word "radio" fills the gap, giving "Complete. Attach the next
    // radio and click Read Radio."
    return text("Complete. Attach the next ") + (model ? displayName(*model) : text("radio")) +
           text(" and click Read Radio.");
}

QString recordNotSavedTitle() {
    return text("Verification record not saved");
}

QString recordNotSavedMessage(const QString& description) {
    return text(
               "The write was acknowledged, but its verification record could not be saved. "
               "Verify it in this window before closing it.\n\n") +
           description;
}

QString readRadioLabel() {
    return text("Read Radio");
}

QString readingLabel() {
    return text("Reading…");
}

QString readFailedTitle() {
    return text("Read Failed");
}

QString completeTitle() {
    return text("Complete");
}

QString planValid() {
    return text("Plan valid");
}

QString planIssues(qsizetype count) {
    // The count is printed as passed, e.g. 3 gives "3 issues".
    return QString::number(count) + text(" issues");
}

QString awaitingBackups() {
    return text("Awaiting RCD backups");
}

QString masterOrigin(RadioModel model) {
    return text("Master: ") + displayName(model);
}

QString stillWorkingTitle() {
    return text("Ferrolink is still working");
}

QString readRunningMessage() {
    return text("A radio is being read. Close Ferrolink once the read has finished.");
}

QString writeRunningMessage() {
    return text(
        "A radio is being written; stopping now would leave it half-programmed. Close Ferrolink "
        "once the write has finished.");
}

QString verificationRunningMessage() {
    return text(
        "A written radio is being verified. Close Ferrolink once the verification has "
        "finished.");
}

QString writeNotVerifiedTitle() {
    return text("Write not verified");
}

QString writeNotVerifiedMessage(RadioModel model, const QString& command) {
    // Shared opening of both variants below.
    const QString head =
        text("The last write to the ") + displayName(model) + text(" has not been verified.");
    // An empty command means no saved record exists to verify from, so the text warns that
    // verification is lost on closing; otherwise the command is set apart in its own paragraph
    // between blank lines.
    if (command.isEmpty()) {
        return head + text(
                          " Its verification record could not be saved, so once this window "
                          "closes it cannot be verified.\n\nClose Ferrolink anyway?");
    }
    return head + text(" To verify it later, power-cycle the radio and run:\n\n") + command +
           text("\n\nClose Ferrolink anyway?");
}

namespace {

// Kept in an anonymous namespace: it is only a building block shared by readUnverifiedQuestion and
// programUnverifiedQuestion and has no declaration in the header.
QString howToVerify() {
    return text(
        "To verify it, power-cycle the radio, open Advanced channel tools and press Verify Last "
        "Write (Optional).");
}

}  // namespace

QString readUnverifiedQuestion(RadioModel model) {
    // The preceding literal ends in a space so that the appended howToVerify sentence reads on
    // directly; the question follows after a blank line.
    return text("The last write to the ") + displayName(model) +
           text(
               " on this cable has not been verified. Reading the radio now gives up that "
               "verification. ") +
           howToVerify() + text("\n\nRead the radio anyway?");
}

QString programUnverifiedQuestion(RadioModel model) {
    // Same layout as readUnverifiedQuestion: the statement, then how to verify, then the question
    // after a blank line.
    return text("This ") + displayName(model) +
           text(
               " was written and the write has not been verified. Programming it again "
               "writes over an unverified write. ") +
           howToVerify() + text("\n\nProgram the radio anyway?");
}

// Unlike verifiedMessage and radioSheetSavedMessage, the folder's full path is shown, not just its
// last component.
QString noRadioReadYet(const std::filesystem::path& folder) {
    return text(
               "No radio has been read yet. The records of every read and write will be kept in ") +
           QString::fromStdString(folder.string()) + text(".");
}

QString refreshingActivity() {
    return text("Refreshing");
}

QString readingActivity() {
    return text("Reading");
}

QString verifyingActivity() {
    return text("Verifying");
}

QString programmingActivity() {
    return text("Programming");
}

QString companyPlanTitle() {
    return text("Company 16-channel plan loaded");
}

QString companyPlanMessage() {
    return text(
        "Applied the corrected frequency positions to D1-D16 and A1-A16. Channels 1 and 2 are "
        "464.5000 and 464.5500 MHz respectively. Every analog channel is set to the verified "
        "Norix encoding for 67.0 Hz CTCSS on receive and transmit.");
}

QString planSavedTitle() {
    return text("Plan saved");
}

QString planSavedMessage() {
    return text("Saved the normalized plan. Your original RCD backups remain untouched.");
}

QString couldNotSaveTitle() {
    return text("Could not save");
}

QString couldNotOpenTitle() {
    return text("Could not open plan");
}

QString csvExportedTitle() {
    return text("CSV exported");
}

QString csvExportedMessage() {
    return text("Saved the normalized 32-channel plan.");
}

QString couldNotExportTitle() {
    return text("Could not export");
}

QString radioSheetSavedTitle() {
    return text("Radio sheet saved");
}

QString radioSheetSavedMessage(const std::string& serial, const std::filesystem::path& file) {
    // Both the serial and the file name go through fromStdString, which decodes UTF-8; only the
    // file's name is shown, not its folder.
    return text("Saved the radio sheet of ") + QString::fromStdString(serial) + text(" as ") +
           QString::fromStdString(file.filename().string()) + text(".");
}

QString couldNotSaveSheetTitle() {
    return text("Could not save the radio sheet");
}

QString radioSheetProposedName(const std::string& serial) {
    // The serial is inserted verbatim with no filtering, e.g. "5K2604117" gives "Radio Sheet
    // 5K2604117.pdf".
    return text("Radio Sheet ") + QString::fromStdString(serial) + text(".pdf");
}

QString jsonPlanProposedName() {
    // A fixed proposed name for saving the plan; the double extension is part of the text.
    return text("Norix Radio Plan.ferrolink.json");
}

QString csvPlanProposedName() {
    return text("Norix Radio Plan.csv");
}

}  // namespace ferrolink::WorkspaceTexts
