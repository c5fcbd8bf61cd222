// Program: the company write to the radio just read, with its record saved for a later
// verification; Verify: the power-cycle read-back of a write (Program's or a restore's); and the
// move to the next radio.

#include "programming/company_write.hpp"
#include "workspace/acknowledged_write.hpp"
#include "workspace/restore_texts.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

// Checks in order: a cable is chosen, nothing runs and no write awaits verification, and the radio
// read last is ready on this same port with its read result kept. A busy workspace returns
// silently; the other two cases notify.
void WorkspaceModel::programAttachedCompanyDefault(const QString& port) {
    State& state = *state_;
    const auto change = state.change();
    const auto& values = state.values();
    if (port.isEmpty()) {
        state.notify(WorkspaceTexts::noCableTitle(), WorkspaceTexts::noCableMessage(), true);
        return;
    }
    if (state.busy() || values.pendingVerification) {
        return;
    }
    const std::optional<RadioModel> ready = values.autoReadyModel;
    // Example: a radio read on one cable and a Program pressed with another cable chosen is
    // refused with "read the radio first".
    if (!ready || values.autoReadyPort != port || !values.liveResults.contains(*ready)) {
        state.notify(WorkspaceTexts::readRadioFirstTitle(), WorkspaceTexts::readRadioFirstMessage(),
                     true);
        return;
    }
    const RadioModel model = *ready;
    // The read result is copied, since the worker captures it by value.
    const NorixLiveReadResult before = values.liveResults.at(model);
    const ChannelAnnounceMode announce =
        values.channelAnnounceEnabled ? ChannelAnnounceMode::on : ChannelAnnounceMode::off;
    // isProgramming is set before the work starts, so busy() blocks every other radio operation
    // until the handler clears it.
    state.set<&WorkspaceValues::isProgramming>(true);
    state.set<&WorkspaceValues::liveReadStatus>(WorkspaceTexts::preparingCompanyProgramming(model));

    state.background().run<SavedWrite>(
        [path = port.toStdString(), before, announce, context = state.beginRadioOperation()] {
            // The acknowledged write is saved as a record for a later verification before it comes
            // back to the interface thread.
            return saveForVerification(
                NorixSerialReader::writeCompanyConfiguration(path, before, announce, context), path,
                context);
        },
        [this, model, port, backup = before.backupURL](const Outcome<SavedWrite>& outcome) {
            State& state = *state_;
            {
                // The inner scope ends the change before operationFinished is emitted, so
                // listeners see the final values.
                const auto change = state.change();
                if (outcome.value) {
                    applyAcknowledgedWrite(state, *outcome.value, port,
                                           WorkspaceTexts::programmedBlocks(
                                               model, outcome.value->record.acknowledgedBlocks),
                                           WorkspaceTexts::programmedSuccessfully(model));
                } else {
                    const QString description = QString::fromStdString(outcome.failure);
                    state.set<&WorkspaceValues::liveReadStatus>(
                        WorkspaceTexts::programmingStopped(description));
                    state.notify(WorkspaceTexts::companyProgrammingStoppedTitle(), description,
                                 true);
                    // Whether a cable check or a restore is offered is decided from the error.
                    state.offerCableCheckFor(outcome.error);
                    state.offerRestoreFor(outcome.error, backup);
                }
                state.endRadioOperation();
                state.set<&WorkspaceValues::isProgramming>(false);
            }
            emit operationFinished();
        });
}

void WorkspaceModel::verifyPending(const QString& port) {
    State& state = *state_;
    const auto change = state.change();
    const auto& values = state.values();
    // Needs a write awaiting verification and nothing running; otherwise returns silently.
    if (!values.pendingVerification || state.busy()) {
        return;
    }
    // The record is copied so the worker keeps it whatever happens to the pending value meanwhile.
    const NorixPendingVerification record = *values.pendingVerification;
    const RadioModel model = record.before.model;
    if (port.isEmpty()) {
        state.notify(WorkspaceTexts::noCableTitle(), WorkspaceTexts::selectCableFirst(model), true);
        return;
    }
    state.set<&WorkspaceValues::isProgramming>(true);
    state.set<&WorkspaceValues::liveReadStatus>(WorkspaceTexts::readingPowerCycled(model));

    state.background().run<NorixSerialReader::VerifiedWrite>(
        [path = port.toStdString(), record, context = state.beginRadioOperation()] {
            return NorixSerialReader::verifyCompanyWrite(path, record, context);
        },
        [this, model, restored = record.restoredBackup, blocks = record.acknowledgedBlocks](
            const Outcome<NorixSerialReader::VerifiedWrite>& outcome) {
            State& state = *state_;
            {
                const auto change = state.change();
                if (outcome.value) {
                    const NorixSerialReader::VerifiedWrite& verified = *outcome.value;
                    // On success the table shows the channels read back, the pending write clears
                    // and the ready state is dropped, so the next Program needs a fresh read; the
                    // report is kept for "Save Radio Sheet…".
                    state.setChannels(verified.channels);
                    state.setLiveResult(verified.after);
                    state.setPendingVerification(std::nullopt);
                    state.set<&WorkspaceValues::autoReadyModel>(std::nullopt);
                    state.set<&WorkspaceValues::autoReadyPort>(QString());
                    state.set<&WorkspaceValues::lastVerifiedReport>(verified.report);
                    if (restored.empty()) {
                        state.set<&WorkspaceValues::liveReadStatus>(
                            WorkspaceTexts::verifiedStatus());
                        show(WorkspaceTexts::verifiedTitle(model),
                             WorkspaceTexts::verifiedMessage(verified.report));
                    } else {
                        state.set<&WorkspaceValues::liveReadStatus>(
                            RestoreTexts::verifiedStatus(blocks));
                        show(RestoreTexts::verifiedTitle(model),
                             RestoreTexts::verifiedMessage(blocks, restored, verified.report));
                    }
                } else {
                    // On failure the write stays pending, so it can be verified again; only a
                    // cable check is offered, no restore.
                    state.set<&WorkspaceValues::liveReadStatus>(
                        WorkspaceTexts::pendingWriteNeedsVerification());
                    state.notify(WorkspaceTexts::verificationIncompleteTitle(model),
                                 QString::fromStdString(outcome.failure), true);
                    state.offerCableCheckFor(outcome.error);
                }
                state.endRadioOperation();
                state.set<&WorkspaceValues::isProgramming>(false);
            }
            emit operationFinished();
        });
}

void WorkspaceModel::verifyOptional(const QString& port) {
    State& state = *state_;
    const auto change = state.change();
    const auto& values = state.values();
    // Runs only when nothing is running or pending and an optional verification exists.
    if (state.busy() || values.pendingVerification || !values.optionalVerification) {
        return;
    }
    // The optional record becomes the pending one before verifyPending runs; an empty port then
    // leaves it pending, with verifyPending's notice.
    state.setPendingVerification(values.optionalVerification);
    state.setOptionalVerification(std::nullopt);
    verifyPending(port);
}

void WorkspaceModel::verifyLastWrite(const QString& port) {
    // A pending write is verified before an optional one.
    if (state_->values().pendingVerification) {
        verifyPending(port);
    } else {
        verifyOptional(port);
    }
}

void WorkspaceModel::acknowledgeProgramComplete() {
    State& state = *state_;
    const auto change = state.change();
    const auto& values = state.values();
    // Here the panel closes without moving to the next radio.
    if (!values.pendingVerification) {
        // Nothing awaits verification any more (verified, or given up by a connection
        // refresh): the panel's "OK" still closes the panel.
        state.set<&WorkspaceValues::showingProgramComplete>(false);
        return;
    }
    // While a read or write runs, "OK" leaves the panel shown.
    if (values.isProgramming || values.isLiveReading) {
        return;
    }
    // The record is kept as optional first, because continueToNextRadio clears the pending one;
    // without this step the write could no longer be verified later.
    state.setOptionalVerification(values.pendingVerification);
    state.set<&WorkspaceValues::showingProgramComplete>(false);
    continueToNextRadio();
}

void WorkspaceModel::acknowledgeResult() {
    // The read failure is closed first, matching the panel order of resultPanel.
    if (state_->values().showingReadFailure) {
        state_->set<&WorkspaceValues::showingReadFailure>(false);
    } else {
        acknowledgeProgramComplete();
    }
}

void WorkspaceModel::continueToNextRadio() {
    State& state = *state_;
    const auto change = state.change();
    const auto& values = state.values();
    // Only while a write awaits verification and nothing runs.
    if (!values.pendingVerification || values.isProgramming || values.isLiveReading) {
        return;
    }
    state.setPendingVerification(std::nullopt);
    // The ready state and master model are dropped, so the next radio must be read before it can
    // be programmed.
    state.clearReadyState();
    state.set<&WorkspaceValues::masterModel>(std::nullopt);
    // The status names the radio type still selected, so the next pass keeps the same type.
    state.set<&WorkspaceValues::liveReadStatus>(
        WorkspaceTexts::attachNextRadio(values.selectedRadioModel));
}

}  // namespace ferrolink
