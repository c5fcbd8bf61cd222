#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ferrolink {

class WorkspaceModel;

/// Keeps the workspace's cable list in step with the device folder: when a cable is plugged in
/// or pulled, the list is rebuilt as "Refresh Cables" does, a vanished chosen cable clearing the
/// choice and the ready state. A change waits for the end of a running radio operation or cable
/// release, which must not see its cable's choice change under it.
class CableWatch final : public QObject {
    Q_OBJECT
public:
    /// Watches `folder`, whose entries `deviceNames` lists, for `workspace`, which is also the
    /// watch's parent.
    CableWatch(WorkspaceModel& workspace, const std::filesystem::path& folder,
               std::function<std::vector<std::string>()> deviceNames);

    /// Rebuilds the workspace's cable list if the cables in the folder differ from it, or, while
    /// an operation runs, does so when it ends. Called a moment after the folder changed.
    void checkCables();

    /// How long the watch lets a burst of changes settle: plugging in a cable adds its device
    /// and then changes its permissions and links, and the list is rebuilt once for all of them.
    static constexpr std::chrono::milliseconds settleTime{300};

private:
    WorkspaceModel& workspace_;
    std::function<std::vector<std::string>()> deviceNames_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    /// A change came while an operation ran.
    bool waiting_ = false;
};

}  // namespace ferrolink
