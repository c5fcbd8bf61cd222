/*
 * Records an acknowledged write for later verification and applies it to the workspace state. The
 * saved record becomes the pending verification, and its channels and before result fill the
 * table.
 */
#include "workspace/acknowledged_write.hpp"

#include "programming/pending_record.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

SavedWrite saveForVerification(NorixPendingVerification record, const std::string& port,
                               const LinkContext& context) {
    SavedWrite saved{std::move(record), {}, {}};
    try {
        saved.recordFile = NorixSerialReader::savePendingVerification(saved.record, port, context);
    } catch (...) {
        saved.recordFailure = BackgroundWork::describe(std::current_exception());
    }
    return saved;
}

void applyAcknowledgedWrite(WorkspaceFields& state, const SavedWrite& saved, const QString& port,
                            const QString& status, const QString& completeMessage) {
    const auto change = state.change();
    const NorixPendingVerification& record = saved.record;
    // The write just made is the one to verify: one moved past before gives way to it.
    state.setOptionalVerification(std::nullopt);
    state.setPendingVerification(record);
    state.set<&WorkspaceValues::unverifiedWriteRecord>(saved.recordFile);
    state.set<&WorkspaceValues::unverifiedWritePort>(port);
    state.setLiveResult(record.before);
    state.setChannels(record.channels);
    state.set<&WorkspaceValues::masterModel>(record.before.model);
    state.set<&WorkspaceValues::liveReadStatus>(status);
    state.set<&WorkspaceValues::programCompleteMessage>(completeMessage);
    state.set<&WorkspaceValues::showingProgramComplete>(true);
    // A notice appears only when the save failed; the state is applied either way.
    if (!saved.recordFailure.empty()) {
        state.notify(
            WorkspaceTexts::recordNotSavedTitle(),
            WorkspaceTexts::recordNotSavedMessage(QString::fromStdString(saved.recordFailure)),
            true);
    }
}

}  // namespace ferrolink
