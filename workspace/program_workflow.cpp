// Program: the company write to the radio just read; Verify: its power-cycle read-back; and the
// move to the next radio.

#include "programming/company_write.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

void WorkspaceModel::programAttachedCompanyDefault(const QString& port) {
    State& state = *state_;
    const auto& values = state.values();
    if (port.isEmpty()) {
        show(WorkspaceTexts::noCableTitle(), WorkspaceTexts::noCableMessage());
        return;
    }
    if (state.busy() || values.pendingVerification) {
        return;
    }
    const std::optional<RadioModel> ready = values.autoReadyModel;
    if (!ready || values.autoReadyPort != port || !values.liveResults.contains(*ready)) {
        show(WorkspaceTexts::readRadioFirstTitle(), WorkspaceTexts::readRadioFirstMessage());
        return;
    }
    const RadioModel model = *ready;
    const NorixLiveReadResult before = values.liveResults.at(model);
    const ChannelAnnounceMode announce =
        values.channelAnnounceEnabled ? ChannelAnnounceMode::on : ChannelAnnounceMode::off;
    state.setIsProgramming(true);
    state.setLiveReadStatus(WorkspaceTexts::preparingCompanyProgramming(model));

    state.background().run<NorixPendingVerification>(
        [path = port.toStdString(), before, announce, context = state.beginRadioOperation()] {
            return NorixSerialReader::writeCompanyConfiguration(path, before, announce, context);
        },
        [this, model](const Outcome<NorixPendingVerification>& outcome) {
            State& state = *state_;
            if (outcome.value) {
                const NorixPendingVerification& record = *outcome.value;
                state.setPendingVerification(record);
                state.setLiveResult(record.before);
                state.setChannels(record.channels);
                state.setMasterModel(model);
                state.setLiveReadStatus(
                    WorkspaceTexts::programmedBlocks(model, record.acknowledgedBlocks));
                state.setProgramCompleteMessage(WorkspaceTexts::programmedSuccessfully(model));
                state.setShowingProgramComplete(true);
            } else {
                const QString description = QString::fromStdString(outcome.failure);
                state.setLiveReadStatus(WorkspaceTexts::programmingStopped(description));
                show(WorkspaceTexts::companyProgrammingStoppedTitle(), description);
            }
            state.endRadioOperation();
            state.setIsProgramming(false);
            emit operationFinished();
        });
}

void WorkspaceModel::verifyPending(const QString& port) {
    State& state = *state_;
    const auto& values = state.values();
    if (!values.pendingVerification || state.busy()) {
        return;
    }
    const NorixPendingVerification record = *values.pendingVerification;
    const RadioModel model = record.before.model;
    if (port.isEmpty()) {
        show(WorkspaceTexts::noCableTitle(), WorkspaceTexts::selectCableFirst(model));
        return;
    }
    state.setIsProgramming(true);
    state.setLiveReadStatus(WorkspaceTexts::readingPowerCycled(model));

    state.background().run<NorixSerialReader::VerifiedWrite>(
        [path = port.toStdString(), record, context = state.beginRadioOperation()] {
            return NorixSerialReader::verifyCompanyWrite(path, record, context);
        },
        [this, model](const Outcome<NorixSerialReader::VerifiedWrite>& outcome) {
            State& state = *state_;
            if (outcome.value) {
                const NorixSerialReader::VerifiedWrite& verified = *outcome.value;
                state.setChannels(verified.channels);
                state.setLiveResult(verified.after);
                state.setPendingVerification(std::nullopt);
                state.setAutoReadyModel(std::nullopt);
                state.setAutoReadyPort(QString());
                state.setLiveReadStatus(WorkspaceTexts::verifiedStatus());
                show(WorkspaceTexts::verifiedTitle(model),
                     WorkspaceTexts::verifiedMessage(verified.report));
            } else {
                state.setLiveReadStatus(WorkspaceTexts::pendingWriteNeedsVerification());
                show(WorkspaceTexts::verificationIncompleteTitle(model),
                     QString::fromStdString(outcome.failure));
            }
            state.endRadioOperation();
            state.setIsProgramming(false);
            emit operationFinished();
        });
}

void WorkspaceModel::verifyOptional(const QString& port) {
    State& state = *state_;
    const auto& values = state.values();
    if (state.busy() || values.pendingVerification || !values.optionalVerification) {
        return;
    }
    state.setPendingVerification(values.optionalVerification);
    state.setOptionalVerification(std::nullopt);
    verifyPending(port);
}

void WorkspaceModel::acknowledgeProgramComplete() {
    State& state = *state_;
    const auto& values = state.values();
    if (!values.pendingVerification) {
        // Nothing awaits verification any more (verified, or given up by a connection
        // refresh): the panel's "OK" still closes the panel.
        state.setShowingProgramComplete(false);
        return;
    }
    if (values.isProgramming || values.isLiveReading) {
        return;
    }
    state.setOptionalVerification(values.pendingVerification);
    state.setShowingProgramComplete(false);
    continueToNextRadio();
}

void WorkspaceModel::continueToNextRadio() {
    State& state = *state_;
    const auto& values = state.values();
    if (!values.pendingVerification || values.isProgramming || values.isLiveReading) {
        return;
    }
    state.setPendingVerification(std::nullopt);
    state.clearReadyState();
    state.setMasterModel(std::nullopt);
    state.setLiveReadStatus(WorkspaceTexts::attachNextRadio(values.selectedRadioModel));
}

}  // namespace ferrolink
