#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "link/live_read_result.hpp"
#include "link/progress.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"
#include "model/radio_port.hpp"
#include "programming/pending_verification.hpp"
#include "workspace/background_work.hpp"
#include "workspace/workspace_environment.hpp"
#include "workspace/workspace_model.hpp"

namespace ferrolink {

/// The values of the workspace's fields.
struct WorkspaceValues {
    std::vector<Channel> channels;
    QString autoPort;
    std::optional<RadioModel> selectedRadioModel;
    std::optional<RadioModel> autoReadyModel;
    QString autoReadyPort;
    std::vector<RadioPort> ports;
    QString noticeTitle;
    QString noticeMessage;
    bool showingNotice = false;
    bool showingReadFailure = false;
    QString readFailureMessage;
    bool showingProgramComplete = false;
    QString programCompleteMessage;
    std::optional<RadioModel> masterModel;
    bool isLiveReading = false;
    bool isRefreshingConnection = false;
    QString liveReadStatus;
    std::map<RadioModel, NorixLiveReadResult> liveResults;
    bool isProgramming = false;
    std::optional<NorixPendingVerification> pendingVerification;
    std::optional<NorixPendingVerification> optionalVerification;
    bool channelAnnounceEnabled = false;
    QString progressPhase;
    int progressDone = 0;
    int progressTotal = 0;
};

/// The workspace's fields and the machinery of its operations. Every setter that changes a value
/// emits the field's signal on the workspace and then `changed()`; a value assigned again
/// unchanged emits nothing. Used on the interface thread only.
class WorkspaceFields {
public:
    WorkspaceFields(WorkspaceModel& owner, WorkspaceEnvironment environment);

    const WorkspaceValues& values() const { return values_; }
    const WorkspaceEnvironment& environment() const { return environment_; }
    WorkspaceModel& owner() { return owner_; }

    void setChannels(std::vector<Channel> channels);
    void setAutoPort(QString path);
    void setSelectedRadioModel(std::optional<RadioModel> model);
    void setAutoReadyModel(std::optional<RadioModel> model);
    void setAutoReadyPort(QString path);
    void setPorts(std::vector<RadioPort> ports);
    void setNoticeTitle(QString title);
    void setNoticeMessage(QString message);
    void setShowingNotice(bool showing);
    void setShowingReadFailure(bool showing);
    void setReadFailureMessage(QString message);
    void setShowingProgramComplete(bool showing);
    void setProgramCompleteMessage(QString message);
    void setMasterModel(std::optional<RadioModel> model);
    void setIsLiveReading(bool running);
    void setIsRefreshingConnection(bool running);
    void setLiveReadStatus(QString status);
    void setLiveResults(std::map<RadioModel, NorixLiveReadResult> results);
    void setLiveResult(const NorixLiveReadResult& result);
    void setIsProgramming(bool running);
    void setPendingVerification(std::optional<NorixPendingVerification> record);
    void setOptionalVerification(std::optional<NorixPendingVerification> record);
    void setChannelAnnounceEnabled(bool enabled);

    /// The ready state: no radio read and ready to program.
    void clearReadyState();
    /// A radio operation or cable release is running.
    bool busy() const;

    /// Starts a radio operation's publication of progress and returns the context to run it
    /// with: the environment's, with a progress callback that publishes through the throttle.
    LinkContext beginRadioOperation();
    /// Clears the published progress; later reports of the ended operation are dropped.
    void endRadioOperation();

    /// The one background thread of radio work and cable releases.
    BackgroundWork& background() { return background_; }

private:
    template <typename T>
    void assign(T& field, T value, void (WorkspaceModel::*signal)());
    void publishProgress(std::uint64_t operation, const Progress& progress);

    WorkspaceModel& owner_;
    WorkspaceEnvironment environment_;
    WorkspaceValues values_;
    /// Number of the running radio operation; 0 when none runs.
    std::uint64_t operation_ = 0;
    std::uint64_t operationsStarted_ = 0;
    /// Last: the background thread is waited for before anything else goes.
    BackgroundWork background_;
};

struct WorkspaceModel::State : WorkspaceFields {
    using WorkspaceFields::WorkspaceFields;
};

}  // namespace ferrolink
