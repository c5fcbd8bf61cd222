/*
 * Owns the workspace state and exposes the window's operations shown here as thin wrappers over
 * it. The constructor runs inside one change scope, so the default plan and the first cable
 * listing produce a single `changed()`, and it starts a cable watch only when the environment
 * names a device folder. Plan edits go through `editChannels` and can be undone, while undo and
 * redo are ignored unless the plan may be edited.
 */
#include "workspace/workspace_model.hpp"

#include "ferrolink_version.hpp"
#include "workspace/cable_watch.hpp"
#include "workspace/workspace_fields.hpp"

namespace ferrolink {

namespace {

std::vector<Channel> defaultPlan() {
    std::vector<Channel> channels;
    // The default plan: blank channels numbered 1 to 32, set through `setChannels` so it starts
    // without history.
    for (std::int64_t id = 1; id <= 32; ++id) {
        channels.push_back(Channel::blank(id));
    }
    return channels;
}

}  // namespace

WorkspaceModel::WorkspaceModel(WorkspaceEnvironment environment, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>(*this, std::move(environment))) {
    const auto change = state_->change();
    state_->setChannels(defaultPlan());
    refreshPorts();
    // An empty device folder, as for simulated cables, creates no watch.
    if (const auto& environment = state_->environment(); !environment.deviceFolder.empty()) {
        new CableWatch(*this, environment.deviceFolder, environment.deviceNames);
    }
}

WorkspaceModel::~WorkspaceModel() {
    // A running radio operation is finished, not abandoned; its outcome is dropped.
    state_->background().wait();
}

const WorkspaceValues& WorkspaceModel::values() const {
    return state_->values();
}

const std::vector<Channel>& WorkspaceModel::channels() const {
    return state_->values().channels;
}

QString WorkspaceModel::version() {
    return QString::fromUtf8(ferrolinkVersion);
}

void WorkspaceModel::setChannels(std::vector<Channel> channels) {
    state_->editChannels(std::move(channels));
}

void WorkspaceModel::setChannel(std::size_t index, const Channel& channel) {
    // An out-of-range index changes nothing and adds no history step.
    if (index >= channels().size()) {
        return;
    }
    auto edited = channels();
    edited[index] = channel;
    state_->editChannels(std::move(edited));
}

void WorkspaceModel::undoPlanChange() {
    // Does nothing while `canEditPlan` is false, the same gate that disables the Undo command.
    if (canEditPlan(values())) {
        state_->undoPlanChange();
    }
}

void WorkspaceModel::redoPlanChange() {
    if (canEditPlan(values())) {
        state_->redoPlanChange();
    }
}

void WorkspaceModel::setAutoPort(const QString& path) {
    state_->set<&WorkspaceValues::autoPort>(path);
}

void WorkspaceModel::setChannelAnnounceEnabled(bool enabled) {
    state_->set<&WorkspaceValues::channelAnnounceEnabled>(enabled);
}

void WorkspaceModel::setShowingNotice(bool showing) {
    state_->set<&WorkspaceValues::showingNotice>(showing);
}

CloseDecision WorkspaceModel::requestClose() {
    CloseDecision decision = closeDecision(values());
    // Only a refusal is shown here; other decisions go back to the caller to act on.
    if (decision.kind == CloseDecision::Kind::refuse) {
        state_->notify(decision.title, decision.message, true);
    }
    return decision;
}

void WorkspaceModel::show(const QString& title, const QString& message) {
    state_->notify(title, message, false);
}

}  // namespace ferrolink
