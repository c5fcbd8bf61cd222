// Program: the company write to the radio just read, with its record saved for a later
// verification; Verify: its power-cycle read-back; and the move to the next radio.

#include "programming/company_write.hpp"
#include "programming/pending_record.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

/// An acknowledged write and where its record was saved, or why it could not be.
struct SavedWrite {
    NorixPendingVerification record;
    std::filesystem::path recordFile;
    std::string recordFailure;
};

}  // namespace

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
    if (!ready || values.autoReadyPort != port || !values.liveResults.contains(*ready)) {
        state.notify(WorkspaceTexts::readRadioFirstTitle(), WorkspaceTexts::readRadioFirstMessage(),
                     true);
        return;
    }
    const RadioModel model = *ready;
    const NorixLiveReadResult before = values.liveResults.at(model);
    const ChannelAnnounceMode announce =
        values.channelAnnounceEnabled ? ChannelAnnounceMode::on : ChannelAnnounceMode::off;
    state.set<&WorkspaceValues::isProgramming>(true);
    state.set<&WorkspaceValues::liveReadStatus>(WorkspaceTexts::preparingCompanyProgramming(model));

    state.background().run<SavedWrite>(
        [path = port.toStdString(), before, announce, context = state.beginRadioOperation()] {
            SavedWrite saved{
                NorixSerialReader::writeCompanyConfiguration(path, before, announce, context),
                {},
                {}};
            // The same record the command line saves, so that it can verify this write later.
            try {
                saved.recordFile =
                    NorixSerialReader::savePendingVerification(saved.record, path, context);
            } catch (...) {
                saved.recordFailure = BackgroundWork::describe(std::current_exception());
            }
            return saved;
        },
        [this, model, port](const Outcome<SavedWrite>& outcome) {
            State& state = *state_;
            {
                const auto change = state.change();
                if (outcome.value) {
                    const NorixPendingVerification& record = outcome.value->record;
                    state.setPendingVerification(record);
                    state.set<&WorkspaceValues::unverifiedWriteRecord>(outcome.value->recordFile);
                    state.set<&WorkspaceValues::unverifiedWritePort>(port);
                    state.setLiveResult(record.before);
                    state.setChannels(record.channels);
                    state.set<&WorkspaceValues::masterModel>(model);
                    state.set<&WorkspaceValues::liveReadStatus>(
                        WorkspaceTexts::programmedBlocks(model, record.acknowledgedBlocks));
                    state.set<&WorkspaceValues::programCompleteMessage>(
                        WorkspaceTexts::programmedSuccessfully(model));
                    state.set<&WorkspaceValues::showingProgramComplete>(true);
                    if (!outcome.value->recordFailure.empty()) {
                        state.notify(WorkspaceTexts::recordNotSavedTitle(),
                                     WorkspaceTexts::recordNotSavedMessage(
                                         QString::fromStdString(outcome.value->recordFailure)),
                                     true);
                    }
                } else {
                    const QString description = QString::fromStdString(outcome.failure);
                    state.set<&WorkspaceValues::liveReadStatus>(
                        WorkspaceTexts::programmingStopped(description));
                    state.notify(WorkspaceTexts::companyProgrammingStoppedTitle(), description,
                                 true);
                    state.offerCableCheckFor(outcome.error);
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
    if (!values.pendingVerification || state.busy()) {
        return;
    }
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
        [this, model](const Outcome<NorixSerialReader::VerifiedWrite>& outcome) {
            State& state = *state_;
            {
                const auto change = state.change();
                if (outcome.value) {
                    const NorixSerialReader::VerifiedWrite& verified = *outcome.value;
                    state.setChannels(verified.channels);
                    state.setLiveResult(verified.after);
                    state.setPendingVerification(std::nullopt);
                    state.set<&WorkspaceValues::autoReadyModel>(std::nullopt);
                    state.set<&WorkspaceValues::autoReadyPort>(QString());
                    state.set<&WorkspaceValues::liveReadStatus>(WorkspaceTexts::verifiedStatus());
                    state.set<&WorkspaceValues::lastVerifiedReport>(verified.report);
                    show(WorkspaceTexts::verifiedTitle(model),
                         WorkspaceTexts::verifiedMessage(verified.report));
                } else {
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
    if (state.busy() || values.pendingVerification || !values.optionalVerification) {
        return;
    }
    state.setPendingVerification(values.optionalVerification);
    state.setOptionalVerification(std::nullopt);
    verifyPending(port);
}

void WorkspaceModel::verifyLastWrite(const QString& port) {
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
    if (!values.pendingVerification) {
        // Nothing awaits verification any more (verified, or given up by a connection
        // refresh): the panel's "OK" still closes the panel.
        state.set<&WorkspaceValues::showingProgramComplete>(false);
        return;
    }
    if (values.isProgramming || values.isLiveReading) {
        return;
    }
    state.setOptionalVerification(values.pendingVerification);
    state.set<&WorkspaceValues::showingProgramComplete>(false);
    continueToNextRadio();
}

void WorkspaceModel::acknowledgeResult() {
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
    if (!values.pendingVerification || values.isProgramming || values.isLiveReading) {
        return;
    }
    state.setPendingVerification(std::nullopt);
    state.clearReadyState();
    state.set<&WorkspaceValues::masterModel>(std::nullopt);
    state.set<&WorkspaceValues::liveReadStatus>(
        WorkspaceTexts::attachNextRadio(values.selectedRadioModel));
}

}  // namespace ferrolink
