// The cable list, the model change and the connection refresh.

#include <algorithm>
#include <stdexcept>

#include "link/cable_discovery.hpp"
#include "workspace/workspace_fields.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

namespace {

// Compares paths exactly as stored, to tell whether a chosen cable is still present after the list
// is rebuilt.
bool listed(const std::vector<RadioPort>& ports, const QString& path) {
    const std::string wanted = path.toStdString();
    return std::any_of(ports.begin(), ports.end(),
                       [&](const RadioPort& port) { return port.path == wanted; });
}

}  // namespace

void WorkspaceModel::refreshPorts() {
    State& state = *state_;
    const auto change = state.change();
    const auto& listDevices = state.environment().deviceNames;
    state.set<&WorkspaceValues::ports>(
        cablePorts(listDevices ? listDevices() : std::vector<std::string>{}));
    const auto& ports = state.values().ports;
    // A chosen cable that vanished clears the choice, and a ready model is dropped with its port
    // when that port vanished.
    if (!state.values().autoPort.isEmpty() && !listed(ports, state.values().autoPort)) {
        state.set<&WorkspaceValues::autoPort>(QString());
    }
    if (!state.values().autoReadyPort.isEmpty() && !listed(ports, state.values().autoReadyPort)) {
        state.set<&WorkspaceValues::autoReadyModel>(std::nullopt);
        state.set<&WorkspaceValues::autoReadyPort>(QString());
    }
    // A lone cable is always chosen, even in place of a choice just cleared.
    if (ports.size() == 1) {
        state.set<&WorkspaceValues::autoPort>(QString::fromStdString(ports.front().path));
    }
}

void WorkspaceModel::chooseRadioModel(std::optional<RadioModel> model) {
    State& state = *state_;
    const auto change = state.change();
    const auto& values = state.values();
    // Choosing the same model again is ignored, and so is any change while a write awaits
    // verification or a read or write runs.
    if (model == values.selectedRadioModel || values.pendingVerification || values.isLiveReading ||
        values.isProgramming) {
        return;
    }
    state.set<&WorkspaceValues::selectedRadioModel>(model);
    selectedRadioTypeChanged();
}

void WorkspaceModel::selectedRadioTypeChanged() {
    State& state = *state_;
    const auto change = state.change();
    const auto& values = state.values();
    // Same guard as chooseRadioModel, so the ready state and the master model are not cleared
    // under a running operation.
    if (values.pendingVerification || values.isLiveReading || values.isProgramming) {
        return;
    }
    state.clearReadyState();
    state.set<&WorkspaceValues::masterModel>(std::nullopt);
    state.set<&WorkspaceValues::liveReadStatus>(
        values.selectedRadioModel ? WorkspaceTexts::modelSelected(*values.selectedRadioModel)
                                  : WorkspaceTexts::chooseModelThenRead());
}

void WorkspaceModel::refreshConnection() {
    State& state = *state_;
    const auto change = state.change();
    if (state.busy()) {
        return;
    }
    const QString previous = state.values().autoPort;
    state.set<&WorkspaceValues::selectedRadioModel>(std::nullopt);
    state.setPendingVerification(std::nullopt);
    state.clearReadyState();
    refreshPorts();
    // If the previous cable is gone there is nothing to release, so only the list is refreshed.
    if (previous.isEmpty() || !listed(state.values().ports, previous)) {
        state.set<&WorkspaceValues::liveReadStatus>(WorkspaceTexts::connectionListRefreshed());
        return;
    }
    state.set<&WorkspaceValues::autoPort>(previous);
    state.set<&WorkspaceValues::isRefreshingConnection>(true);
    state.set<&WorkspaceValues::liveReadStatus>(WorkspaceTexts::resettingConnection());

    state.background().run<Done>(
        [release = state.environment().releaseCable, path = previous.toStdString()] {
            if (!release) {
                throw std::logic_error("no cable release");
            }
            release(path);
            return Done{};
        },
        [this, previous](const Outcome<Done>& outcome) {
            State& state = *state_;
            {
                const auto change = state.change();
                // The list is rebuilt after the release, and the previous cable is chosen again
                // only if it is still listed.
                refreshPorts();
                if (listed(state.values().ports, previous)) {
                    state.set<&WorkspaceValues::autoPort>(previous);
                }
                state.set<&WorkspaceValues::liveReadStatus>(
                    outcome.value ? WorkspaceTexts::connectionRefreshed()
                                  : WorkspaceTexts::cableNotReset());
                // The refresh flag is cleared before operationFinished is emitted, so listeners
                // such as the cable watch see the workspace free.
                state.set<&WorkspaceValues::isRefreshingConnection>(false);
            }
            emit operationFinished();
        });
}

}  // namespace ferrolink
