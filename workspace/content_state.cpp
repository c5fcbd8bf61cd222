/*
 * Derives the workspace's enabled states, labels and decisions from a WorkspaceValues snapshot,
 * using plain functions with no state of their own. busy() means a read, write or connection
 * refresh is running, and the local free() also requires no result panel and no write awaiting
 * verification. canRead and canAdvance split the free state by whether a ready model exists. The
 * status, panel, Return-key, next-step and close functions test their conditions in a fixed
 * priority order.
 */
#include "workspace/content_state.hpp"

#include "model/plan_validation.hpp"
#include "programming/verify_command.hpp"
#include "workspace/channel_row.hpp"
#include "workspace/restore_texts.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

bool busy(const WorkspaceValues& v) {
    return v.isLiveReading || v.isProgramming || v.isRefreshingConnection;
}

namespace {

/// Nothing runs, nothing covers the window and no write awaits verification.
bool free(const WorkspaceValues& v) {
    return !busy(v) && !v.showingReadFailure && !v.showingProgramComplete && !v.pendingVerification;
}

}  // namespace

bool canRead(const WorkspaceValues& v) {
    // Reading needs a model and a cable and is offered only before a ready model exists; once one
    // exists, canAdvance takes over.
    return v.selectedRadioModel && !v.autoPort.isEmpty() && free(v) && !v.autoReadyModel;
}

bool canAdvance(const WorkspaceValues& v) {
    // The ready model must belong to the chosen cable, so switching cables after a read disables
    // programming until that cable is read.
    return !v.autoPort.isEmpty() && free(v) && v.autoReadyModel && v.autoReadyPort == v.autoPort;
}

bool canEditPlan(const WorkspaceValues& v) {
    return !busy(v);
}

QString stageStatus(const WorkspaceValues& v) {
    // Order matters: a refresh or a write shows its own live status, a read a fixed text, and the
    // idle messages come only when nothing runs.
    if (v.isRefreshingConnection) {
        return v.liveReadStatus;
    }
    if (v.isLiveReading) {
        return WorkspaceTexts::readingAndIdentifying();
    }
    if (v.isProgramming) {
        return v.liveReadStatus;
    }
    if (v.pendingVerification) {
        // A write awaiting verification reports completion, worded for a restore when the write
        // was one.
        return v.pendingVerification->writeKind() == WriteKind::restore
                   ? RestoreTexts::restoreComplete()
                   : WorkspaceTexts::programmingComplete();
    }
    if (v.autoReadyModel) {
        return WorkspaceTexts::readAndBackedUp(*v.autoReadyModel);
    }
    if (!v.liveReadStatus.isEmpty()) {
        return v.liveReadStatus;
    }
    if (!v.selectedRadioModel) {
        return WorkspaceTexts::chooseModelThenRead();
    }
    return WorkspaceTexts::chooseCableThenRead();
}

std::optional<QString> activityLabel(const WorkspaceValues& v) {
    if (v.isRefreshingConnection) {
        return WorkspaceTexts::refreshingActivity();
    }
    if (v.isLiveReading) {
        return WorkspaceTexts::readingActivity();
    }
    if (v.isProgramming) {
        // While programming, a pending verification means this run is the verify pass; otherwise
        // the activity is a restore when a backup is being restored.
        if (v.pendingVerification) {
            return WorkspaceTexts::verifyingActivity();
        }
        return v.restoringBackup.empty() ? WorkspaceTexts::programmingActivity()
                                         : RestoreTexts::restoringActivity();
    }
    return std::nullopt;
}

QString readButtonLabel(const WorkspaceValues& v) {
    return v.isLiveReading ? WorkspaceTexts::readingLabel() : WorkspaceTexts::readRadioLabel();
}

bool radioTypePickerEnabled(const WorkspaceValues& v) {
    // Unlike busy(), a connection refresh does not lock the model picker.
    return !v.isLiveReading && !v.isProgramming && !v.pendingVerification;
}

bool refreshConnectionEnabled(const WorkspaceValues& v) {
    return !busy(v);
}

bool verifyButtonVisible(const WorkspaceValues& v) {
    return v.pendingVerification || v.optionalVerification;
}

bool verifyButtonEnabled(const WorkspaceValues& v) {
    // Shown for a required or an optional verification, but enabled only with a cable chosen and
    // nothing running.
    return verifyButtonVisible(v) && !busy(v) && !v.autoPort.isEmpty();
}

bool canSaveLastRadioSheet(const WorkspaceValues& values) {
    return !values.lastVerifiedReport.empty();
}

PlanSummary planSummary(const WorkspaceValues& v) {
    PlanSummary summary;
    // Each issue adds a text and the cell to highlight at the same index in issues and cells.
    for (const PlanIssue& issue : planIssues(v.channels)) {
        summary.issues.push_back(QString::fromStdString(issue.text));
        summary.cells.push_back(
            {QString::fromStdString(issue.slotKey), ChannelRow::columnOf(issue.field)});
    }
    summary.valid = summary.issues.isEmpty();
    summary.text = summary.valid ? WorkspaceTexts::planValid()
                                 : WorkspaceTexts::planIssues(summary.issues.size());
    return summary;
}

PlanOrigin planOrigin(const WorkspaceValues& v) {
    if (v.masterModel) {
        return {WorkspaceTexts::masterOrigin(*v.masterModel), false, false};
    }
    return {WorkspaceTexts::awaitingBackups(), true, true};
}

std::optional<ResultPanelContent> resultPanel(const WorkspaceValues& v) {
    using Kind = ResultPanelContent::Kind;
    // The read failure takes precedence over the completion panel if both are set.
    if (v.showingReadFailure) {
        return ResultPanelContent{Kind::readFailure, WorkspaceTexts::readFailedTitle(),
                                  v.readFailureMessage, v.failureOffersCableCheck};
    }
    if (v.showingProgramComplete) {
        return ResultPanelContent{Kind::programComplete, WorkspaceTexts::completeTitle(),
                                  v.programCompleteMessage};
    }
    return std::nullopt;
}

ReturnAction returnAction(const WorkspaceValues& v, FocusedControl focus) {
    switch (focus) {
        // A focused control decides first, and only with no focus does Return read, or else
        // program.
        case FocusedControl::button:
            return ReturnAction::pressFocusedButton;
        case FocusedControl::otherControl:
            return ReturnAction::nothing;
        case FocusedControl::none:
            break;
    }
    if (canRead(v)) {
        return ReturnAction::read;
    }
    if (canAdvance(v)) {
        return ReturnAction::program;
    }
    return ReturnAction::nothing;
}

NextStep nextStep(const WorkspaceValues& v) {
    if (canAdvance(v)) {
        return NextStep::program;
    }
    // A write awaiting verification points to verify.
    if (v.pendingVerification && !radioTypePickerEnabled(v)) {
        return NextStep::verify;
    }
    return NextStep::radioType;
}

CloseDecision closeDecision(const WorkspaceValues& v) {
    using Kind = CloseDecision::Kind;
    // A running read or write refuses the close; a connection refresh does not.
    if (v.isLiveReading) {
        return {Kind::refuse, WorkspaceTexts::stillWorkingTitle(),
                WorkspaceTexts::readRunningMessage()};
    }
    if (v.isProgramming) {
        return {Kind::refuse, WorkspaceTexts::stillWorkingTitle(),
                v.pendingVerification ? WorkspaceTexts::verificationRunningMessage()
                                      : WorkspaceTexts::writeRunningMessage()};
    }
    // A pending verification is preferred over an optional one when naming the model in the
    // warning.
    const auto& unverified = v.pendingVerification ? v.pendingVerification : v.optionalVerification;
    if (unverified) {
        QString command;
        // The later-verify command is offered only when a write record was kept; otherwise the
        // message gets an empty command.
        if (!v.unverifiedWriteRecord.empty()) {
            command = QString::fromStdString(
                laterVerifyCommand(v.unverifiedWriteRecord, v.unverifiedWritePort.toStdString()));
        }
        return {Kind::confirm, WorkspaceTexts::writeNotVerifiedTitle(),
                WorkspaceTexts::writeNotVerifiedMessage(unverified->before.model, command)};
    }
    return {};
}

}  // namespace ferrolink
