#include "workspace/content_state.hpp"

#include "workspace/workspace_model.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

/// Nothing runs, nothing covers the window and no write awaits verification.
bool free(const WorkspaceModel& workspace) {
    return !workspace.isLiveReading() && !workspace.isProgramming() &&
           !workspace.isRefreshingConnection() && !workspace.showingReadFailure() &&
           !workspace.showingProgramComplete() && !workspace.pendingVerification();
}

}  // namespace

bool canRead(const WorkspaceModel& workspace) {
    return workspace.selectedRadioModel() && !workspace.autoPort().isEmpty() && free(workspace) &&
           !workspace.autoReadyModel();
}

bool canAdvance(const WorkspaceModel& workspace) {
    return !workspace.autoPort().isEmpty() && free(workspace) && workspace.autoReadyModel() &&
           workspace.autoReadyPort() == workspace.autoPort();
}

bool canEditPlan(const WorkspaceModel& workspace) {
    return !workspace.isLiveReading() && !workspace.isProgramming() &&
           !workspace.isRefreshingConnection();
}

QString stageStatus(const WorkspaceModel& workspace) {
    if (workspace.isRefreshingConnection()) {
        return workspace.liveReadStatus();
    }
    if (workspace.isLiveReading()) {
        return WorkspaceTexts::readingAndIdentifying();
    }
    if (workspace.isProgramming()) {
        return workspace.liveReadStatus();
    }
    if (workspace.pendingVerification()) {
        return WorkspaceTexts::programmingComplete();
    }
    if (const auto ready = workspace.autoReadyModel()) {
        return WorkspaceTexts::readAndBackedUp(*ready);
    }
    if (!workspace.liveReadStatus().isEmpty()) {
        return workspace.liveReadStatus();
    }
    if (!workspace.selectedRadioModel()) {
        return WorkspaceTexts::chooseModelThenRead();
    }
    return WorkspaceTexts::chooseCableThenRead();
}

std::optional<QString> activityLabel(const WorkspaceModel& workspace) {
    if (workspace.isRefreshingConnection()) {
        return WorkspaceTexts::refreshingActivity();
    }
    if (workspace.isLiveReading()) {
        return WorkspaceTexts::readingActivity();
    }
    if (workspace.isProgramming()) {
        return workspace.pendingVerification() ? WorkspaceTexts::verifyingActivity()
                                               : WorkspaceTexts::programmingActivity();
    }
    return std::nullopt;
}

}  // namespace ferrolink
