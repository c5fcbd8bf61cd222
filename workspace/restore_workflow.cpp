// Restore: a radio written back from one of its backups, as Program writes it: the backup loaded
// and checked before anything else, a fresh read of the radio that must be the backup's, the
// backup's bytes written with the company write's block writing, and the write saved for the same
// power-cycle verification.

#include "programming/backup_file_error.hpp"
#include "workspace/acknowledged_write.hpp"
#include "workspace/restore_choices_model.hpp"
#include "workspace/restore_rules.hpp"
#include "workspace/restore_texts.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

RestoreChoicesModel* WorkspaceModel::makeRestoreChoices() const {
    const auto& model = state_->values().selectedRadioModel;
    if (!model) {
        return nullptr;
    }
    return new RestoreChoicesModel(state_->environment().radio.backupFolder, *model);
}

std::optional<RestoreRequest> WorkspaceModel::prepareRestore(const std::filesystem::path& backup) {
    State& state = *state_;
    std::shared_ptr<const NorixSerialReader::RestorePlan> plan;
    try {
        plan = std::make_shared<const NorixSerialReader::RestorePlan>(
            NorixSerialReader::planRestore(backup));
    } catch (...) {
        state.notify(RestoreTexts::backupNotRestorableTitle(),
                     QString::fromStdString(BackgroundWork::describe(std::current_exception())),
                     true);
        return std::nullopt;
    }
    return RestoreRequest{plan, restoreQuestion(state.values(), plan->backup)};
}

void WorkspaceModel::restoreBackup(const QString& port, const RestoreRequest& request) {
    State& state = *state_;
    const auto change = state.change();
    if (port.isEmpty()) {
        state.notify(WorkspaceTexts::noCableTitle(), WorkspaceTexts::noCableMessage(), true);
        return;
    }
    if (state.busy() || state.values().pendingVerification || !request.plan) {
        return;
    }
    const auto plan = request.plan;
    const NorixSerialReader::RadioBackup& backup = plan->backup;
    const RadioModel model = backup.read.model;
    // The radio is read anew: what was read before no longer stands for it.
    state.clearReadyState();
    state.set<&WorkspaceValues::isProgramming>(true);
    state.set<&WorkspaceValues::restoringBackup>(backup.read.backupURL);
    state.set<&WorkspaceValues::liveReadStatus>(RestoreTexts::restoring(model, backup.createdAt));

    state.background().run<SavedWrite>(
        [path = port.toStdString(), plan, context = state.beginRadioOperation()] {
            const NorixLiveReadResult before =
                NorixSerialReader::readBeforeRestore(path, *plan, context);
            return saveForVerification(
                NorixSerialReader::writeRestore(path, before, *plan, context), path, context);
        },
        [this, port, model, plan](const Outcome<SavedWrite>& outcome) {
            const NorixSerialReader::RadioBackup& backup = plan->backup;
            State& state = *state_;
            {
                const auto change = state.change();
                if (outcome.value) {
                    applyAcknowledgedWrite(
                        state, *outcome.value, port,
                        RestoreTexts::restoredBlocks(model,
                                                     outcome.value->record.acknowledgedBlocks),
                        RestoreTexts::restoredSuccessfully(model, backup.createdAt));
                } else {
                    const QString description = QString::fromStdString(outcome.failure);
                    state.set<&WorkspaceValues::liveReadStatus>(
                        RestoreTexts::restoreStopped(description));
                    state.notify(RestoreTexts::restoreStoppedTitle(), description, true);
                    state.offerCableCheckFor(outcome.error);
                    // Stopped part-way, the same backup is what the radio is restored from.
                    state.offerRestoreFor(outcome.error, backup.read.backupURL);
                }
                state.endRadioOperation();
                state.set<&WorkspaceValues::restoringBackup>(std::filesystem::path());
                state.set<&WorkspaceValues::isProgramming>(false);
            }
            emit operationFinished();
        });
}

}  // namespace ferrolink
