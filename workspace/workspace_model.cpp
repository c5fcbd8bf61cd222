#include "workspace/workspace_model.hpp"

#include "link/backup.hpp"
#include "workspace/cable_watch.hpp"
#include "workspace/workspace_fields.hpp"

namespace ferrolink {

namespace {

std::vector<Channel> defaultPlan() {
    std::vector<Channel> channels;
    for (std::int64_t id = 1; id <= 32; ++id) {
        channels.push_back(Channel::blank(id));
    }
    return channels;
}

}  // namespace

WorkspaceModel::WorkspaceModel(WorkspaceEnvironment environment, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>(*this, std::move(environment))) {
    state_->setChannels(defaultPlan());
    refreshPorts();
    if (const auto& environment = state_->environment(); !environment.deviceFolder.empty()) {
        new CableWatch(*this, environment.deviceFolder, environment.deviceNames);
    }
}

WorkspaceModel::~WorkspaceModel() {
    // A running radio operation is finished, not abandoned; its outcome is dropped.
    state_->background().wait();
}

const std::vector<Channel>& WorkspaceModel::channels() const {
    return state_->values().channels;
}

void WorkspaceModel::setChannels(std::vector<Channel> channels) {
    state_->setChannels(std::move(channels));
}

void WorkspaceModel::setChannel(std::size_t index, const Channel& channel) {
    if (index >= channels().size()) {
        return;
    }
    auto edited = channels();
    edited[index] = channel;
    state_->setChannels(std::move(edited));
}

QString WorkspaceModel::autoPort() const {
    return state_->values().autoPort;
}

void WorkspaceModel::setAutoPort(const QString& path) {
    state_->setAutoPort(path);
}

std::optional<RadioModel> WorkspaceModel::selectedRadioModel() const {
    return state_->values().selectedRadioModel;
}

void WorkspaceModel::setSelectedRadioModel(std::optional<RadioModel> model) {
    state_->setSelectedRadioModel(model);
}

std::optional<RadioModel> WorkspaceModel::autoReadyModel() const {
    return state_->values().autoReadyModel;
}

QString WorkspaceModel::autoReadyPort() const {
    return state_->values().autoReadyPort;
}

const std::vector<RadioPort>& WorkspaceModel::ports() const {
    return state_->values().ports;
}

QString WorkspaceModel::noticeTitle() const {
    return state_->values().noticeTitle;
}

QString WorkspaceModel::noticeMessage() const {
    return state_->values().noticeMessage;
}

bool WorkspaceModel::showingNotice() const {
    return state_->values().showingNotice;
}

void WorkspaceModel::setShowingNotice(bool showing) {
    state_->setShowingNotice(showing);
}

bool WorkspaceModel::showingReadFailure() const {
    return state_->values().showingReadFailure;
}

void WorkspaceModel::setShowingReadFailure(bool showing) {
    state_->setShowingReadFailure(showing);
}

QString WorkspaceModel::readFailureMessage() const {
    return state_->values().readFailureMessage;
}

bool WorkspaceModel::showingProgramComplete() const {
    return state_->values().showingProgramComplete;
}

QString WorkspaceModel::programCompleteMessage() const {
    return state_->values().programCompleteMessage;
}

std::optional<RadioModel> WorkspaceModel::masterModel() const {
    return state_->values().masterModel;
}

bool WorkspaceModel::isLiveReading() const {
    return state_->values().isLiveReading;
}

bool WorkspaceModel::isRefreshingConnection() const {
    return state_->values().isRefreshingConnection;
}

QString WorkspaceModel::liveReadStatus() const {
    return state_->values().liveReadStatus;
}

const std::map<RadioModel, NorixLiveReadResult>& WorkspaceModel::liveResults() const {
    return state_->values().liveResults;
}

bool WorkspaceModel::isProgramming() const {
    return state_->values().isProgramming;
}

const std::optional<NorixPendingVerification>& WorkspaceModel::pendingVerification() const {
    return state_->values().pendingVerification;
}

const std::optional<NorixPendingVerification>& WorkspaceModel::optionalVerification() const {
    return state_->values().optionalVerification;
}

bool WorkspaceModel::channelAnnounceEnabled() const {
    return state_->values().channelAnnounceEnabled;
}

void WorkspaceModel::setChannelAnnounceEnabled(bool enabled) {
    state_->setChannelAnnounceEnabled(enabled);
}

QString WorkspaceModel::version() const {
    return QString::fromUtf8(NorixSerialReader::backupManifestVersion);
}

QString WorkspaceModel::progressPhase() const {
    return state_->values().progressPhase;
}

int WorkspaceModel::progressDone() const {
    return state_->values().progressDone;
}

int WorkspaceModel::progressTotal() const {
    return state_->values().progressTotal;
}

void WorkspaceModel::show(const QString& title, const QString& message) {
    state_->setNoticeTitle(title);
    state_->setNoticeMessage(message);
    state_->setShowingNotice(true);
}

}  // namespace ferrolink
