// Read Radio: identify the attached radio, read and back it up, and show its channels.

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "link/radio_read.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

void WorkspaceModel::readAttachedRadio(const QString& port) {
    State& state = *state_;
    // The change scope is taken before any early return, so the notice for a missing cable or
    // radio type falls inside it too.
    const auto change = state.change();
    if (port.isEmpty()) {
        state.notify(WorkspaceTexts::noCableTitle(), WorkspaceTexts::noCableMessage(), true);
        return;
    }
    // A running operation or a write awaiting verification makes the request return silently:
    // after the cable check, but before the radio type check.
    if (state.busy() || state.values().pendingVerification) {
        return;
    }
    if (!state.values().selectedRadioModel) {
        state.notify(WorkspaceTexts::chooseRadioTypeTitle(),
                     WorkspaceTexts::chooseRadioTypeMessage(), true);
        return;
    }
    const RadioModel model = *state.values().selectedRadioModel;
    // Any unverified write and the previous auto-ready model and port are cleared before reading,
    // so a failed read leaves none of them standing.
    state.setOptionalVerification(std::nullopt);
    state.set<&WorkspaceValues::autoReadyModel>(std::nullopt);
    state.set<&WorkspaceValues::autoReadyPort>(QString());
    state.set<&WorkspaceValues::isLiveReading>(true);
    state.set<&WorkspaceValues::liveReadStatus>(WorkspaceTexts::readingAttached(model));

    state.background().run<NorixLiveReadResult>(
        [path = port.toStdString(), model, context = state.beginRadioOperation()] {
            return NorixSerialReader::readRadio(path, model, context);
        },
        [this, port, model](const Outcome<NorixLiveReadResult>& outcome) {
            State& state = *state_;
            std::optional<std::string> failure;
            std::vector<Channel> decoded;
            if (!outcome.value) {
                failure = outcome.failure;
            } else {
                // Decoding runs on the result side inside a try, so bytes that cannot be decoded
                // into channels are reported as a failed read and nothing from the read is
                // applied.
                try {
                    const NorixLiveReadResult& read = *outcome.value;
                    decoded = RCDCodec::channels(RCDDocument(read.rawData, read.model));
                } catch (...) {
                    failure = BackgroundWork::describe(std::current_exception());
                }
            }
            {
                const auto change = state.change();
                if (!failure) {
                    const NorixLiveReadResult& read = *outcome.value;
                    state.setChannels(std::move(decoded));
                    state.set<&WorkspaceValues::masterModel>(read.model);
                    state.setLiveResult(read);
                    // Only a successful read records the model and port as auto-ready.
                    state.set<&WorkspaceValues::autoReadyModel>(read.model);
                    state.set<&WorkspaceValues::autoReadyPort>(port);
                    state.set<&WorkspaceValues::liveReadStatus>(
                        WorkspaceTexts::readAndBackedUp(read.model));
                } else {
                    state.set<&WorkspaceValues::liveReadStatus>(WorkspaceTexts::readStopped(model));
                    state.set<&WorkspaceValues::readFailureMessage>(
                        QString::fromStdString(*failure));
                    state.offerCableCheckFor(outcome.error);
                    state.set<&WorkspaceValues::showingReadFailure>(true);
                }
                // Reached on both paths, before isLiveReading clears, and before operationFinished
                // is emitted outside the change scope.
                state.endRadioOperation();
                state.set<&WorkspaceValues::isLiveReading>(false);
            }
            emit operationFinished();
        });
}

}  // namespace ferrolink
