/*
 * Watches the device folder and, once a burst of changes settles, compares the folder's cables
 * with the workspace's list, refreshing it only when they differ. A change seen during a read, a
 * write or a connection refresh is held in waiting_ and checked again on operationFinished.
 */
#include "workspace/cable_watch.hpp"

#include "link/cable_discovery.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

CableWatch::CableWatch(WorkspaceModel& workspace, const std::filesystem::path& folder,
                       std::function<std::vector<std::string>()> deviceNames)
    : QObject(&workspace), workspace_(workspace), deviceNames_(std::move(deviceNames)) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleTime);
    connect(&settle_, &QTimer::timeout, this, &CableWatch::checkCables);
    // Each change restarts the single-shot timer, so a burst gives one check settleTime after its
    // last event.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    connect(&workspace_, &WorkspaceModel::operationFinished, this, [this] {
        if (waiting_) {
            checkCables();
        }
    });
    watcher_.addPath(QString::fromStdString(folder.string()));
}

void CableWatch::checkCables() {
    const WorkspaceValues& values = workspace_.values();
    if (values.isLiveReading || values.isProgramming || values.isRefreshingConnection) {
        waiting_ = true;
        return;
    }
    waiting_ = false;
    if (deviceNames_ && cablePorts(deviceNames_()) != values.ports) {
        workspace_.refreshPorts();
    }
}

}  // namespace ferrolink
