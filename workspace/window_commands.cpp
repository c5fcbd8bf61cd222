/*
 * Decides, from the workspace values alone, what each window command shows and whether it may run
 * now, and which commands reach a radio. `commandState` maps each command to its label, enabled
 * flag, visibility and default flag, and most commands are disabled while the result panel is up.
 * `radioQuestion` is asked before a Read or a Program and returns a confirmation only when an
 * optional verification is outstanding and the command would touch that write's radio.
 */
#include "workspace/window_commands.hpp"

#include "formats/radio_identity.hpp"
#include "workspace/content_state.hpp"
#include "workspace/restore_rules.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

/// Whether the radio read and ready now is the one whose write awaits verification.
bool readyRadioIsUnverified(const WorkspaceValues& v, const NorixPendingVerification& write) {
    // Without a ready model, or without a stored read for it, no radio is ready, so nothing can
    // match the unverified write.
    if (!v.autoReadyModel || !v.liveResults.contains(*v.autoReadyModel)) {
        return false;
    }
    // A match needs both the model and the identity recorded before the write; a radio of the same
    // model with another identity is not asked about.
    const NorixLiveReadResult& ready = v.liveResults.at(*v.autoReadyModel);
    return ready.model == write.before.model &&
           sameRadio(ready.identity(), write.before.identity());
}

}  // namespace

CommandState commandState(const WorkspaceValues& v, Command command) {
    // `open` is false while the result panel shows; `plan` also needs an editable plan, so the
    // plan commands, Undo and Redo share one gate.
    const bool open = !resultPanel(v);
    const bool plan = open && canEditPlan(v);
    switch (command) {
        case Command::readRadio:
            // Read and Program pass their own enabled flag as `isDefault`, so each is the default
            // button exactly when it is enabled.
            return {v.isLiveReading ? WorkspaceTexts::readingLabel() : text("&Read Radio"),
                    canRead(v), true, canRead(v)};
        case Command::program:
            return {text("&Program"), canAdvance(v), true, canAdvance(v)};
        case Command::verifyLastWrite:
            // Only this command takes its visibility from the values; the rest keep the default
            // `visible` of true.
            return {text("&Verify Last Write (Optional)"), open && verifyButtonEnabled(v),
                    verifyButtonVisible(v)};
        case Command::refreshCables:
            return {text("Refresh &Cables"), open};
        case Command::refreshConnection:
            return {text("Refresh Co&nnection"), open && refreshConnectionEnabled(v)};
        case Command::applyCompanyStandard:
            return {text("&Apply Company 1-16"), plan};
        case Command::openPlan:
            return {text("&Open Plan"), plan};
        case Command::savePlan:
            return {text("&Save Plan"), plan};
        case Command::importCsv:
            return {text("&Import CSV"), plan};
        case Command::exportCsv:
            return {text("&Export CSV"), plan};
        case Command::cableCheck:
            return {text("&Cable Check\u2026"), open && !v.autoPort.isEmpty()};
        case Command::saveRadioSheet:
            return {text("Save &Radio Sheet\u2026"), open && canSaveLastRadioSheet(v)};
        case Command::fleetRecords:
            return {text("&Fleet Records\u2026"), open};
        case Command::restoreBackup:
            return {text("Restore &Backup\u2026"), canRestore(v)};
        case Command::undo:
            // Undo needs a recorded step: with `undoSteps` at 0 it stays disabled even when the
            // plan is editable.
            return {text("&Undo"), plan && v.undoSteps > 0};
        case Command::redo:
            return {text("Re&do"), plan && v.redoSteps > 0};
        case Command::quit:
            return {text("&Quit"), true};
    }
    // Reached only for a value outside the enum: an empty, disabled, visible, non-default state.
    return {};
}

bool touchesRadio(Command command) {
    return command == Command::readRadio || command == Command::program ||
           command == Command::verifyLastWrite || command == Command::refreshConnection ||
           command == Command::restoreBackup;
}

std::optional<RadioQuestion> radioQuestion(const WorkspaceValues& v, Command command) {
    // Only the optional verification is consulted; with none outstanding no command is asked
    // about.
    if (!v.optionalVerification) {
        return std::nullopt;
    }
    const NorixPendingVerification& write = *v.optionalVerification;
    const RadioModel model = write.before.model;
    // A Read cannot compare identities before reading, so it asks when both the chosen model and
    // the current cable match the unverified write's model and port.
    if (command == Command::readRadio && v.selectedRadioModel == model &&
        v.autoPort == v.unverifiedWritePort) {
        return RadioQuestion{WorkspaceTexts::writeNotVerifiedTitle(),
                             WorkspaceTexts::readUnverifiedQuestion(model), text("Read Anyway")};
    }
    if (command == Command::program && readyRadioIsUnverified(v, write)) {
        return RadioQuestion{WorkspaceTexts::writeNotVerifiedTitle(),
                             WorkspaceTexts::programUnverifiedQuestion(model),
                             text("Program Anyway")};
    }
    return std::nullopt;
}

}  // namespace ferrolink
