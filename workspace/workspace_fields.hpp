#pragma once

#include <QString>
#include <cstdint>
#include <exception>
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
#include "workspace/workspace_values.hpp"

namespace ferrolink {

/// The workspace's fields and the machinery of its operations. The setters change values; the
/// workspace says `changed()` once when the outermost change scope closes (or at once, outside any
/// scope), and nothing when every value was assigned unchanged. Used on the interface thread only.
class WorkspaceFields {
public:
    WorkspaceFields(WorkspaceModel& owner, WorkspaceEnvironment environment);

    const WorkspaceValues& values() const { return values_; }

    /// Gathers every change made while it lives into one `changed()`.
    class [[nodiscard]] ChangeScope {
    public:
        explicit ChangeScope(WorkspaceFields& fields) : fields_(fields) { ++fields_.depth_; }
        ~ChangeScope() {
            --fields_.depth_;
            fields_.announce();
        }
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        WorkspaceFields& fields_;
    };
    /// Opens a change scope; every operation and every outcome runs inside one.
    ChangeScope change() { return ChangeScope(*this); }
    const WorkspaceEnvironment& environment() const { return environment_; }
    WorkspaceModel& owner() { return owner_; }

    /// The plan replaced by a radio's (a read, a write, a verification): the history of changes
    /// made to the plan before is dropped, since it belongs to another radio's plan.
    void setChannels(std::vector<Channel> channels);
    /// A change of the plan by the technician (a cell, the company standard, an opened plan),
    /// which can be undone; a change that leaves the plan as it was is no step.
    void editChannels(std::vector<Channel> channels);
    /// Goes one step back (or forward again) in the history of the plan's changes; false when
    /// there is none.
    bool undoPlanChange();
    bool redoPlanChange();
    void setAutoPort(QString path);
    void setSelectedRadioModel(std::optional<RadioModel> model);
    void setAutoReadyModel(std::optional<RadioModel> model);
    void setAutoReadyPort(QString path);
    void setPorts(std::vector<RadioPort> ports);
    void setNoticeTitle(QString title);
    void setNoticeMessage(QString message);
    void setShowingNotice(bool showing);
    /// Shows the notice alert: a failure's with a warning, else an information's.
    void notify(QString title, QString message, bool failure);
    void setShowingReadFailure(bool showing);
    void setReadFailureMessage(QString message);
    /// Offers "Cable Check…" with the failure just shown when `error` is the cable's.
    void offerCableCheckFor(std::exception_ptr error);
    /// Offers "Restore Backup" for `backup` with the failure just shown when `error` stopped a
    /// write part-way.
    void offerRestoreFor(std::exception_ptr error, std::filesystem::path backup);
    void setShowingProgramComplete(bool showing);
    void setProgramCompleteMessage(QString message);
    void setMasterModel(std::optional<RadioModel> model);
    void setIsLiveReading(bool running);
    void setIsRefreshingConnection(bool running);
    void setLiveReadStatus(QString status);
    void setLiveResults(std::map<RadioModel, NorixLiveReadResult> results);
    void setLiveResult(const NorixLiveReadResult& result);
    void setIsProgramming(bool running);
    void setRestoringBackup(std::filesystem::path backup);
    void setPendingVerification(std::optional<NorixPendingVerification> record);
    void setOptionalVerification(std::optional<NorixPendingVerification> record);
    /// The saved record of the write awaiting verification; forgotten with the last such write.
    void setUnverifiedWriteRecord(std::filesystem::path record, QString port);
    void setChannelAnnounceEnabled(bool enabled);
    void setLastVerifiedReport(std::filesystem::path report);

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
    void assign(T& field, T value);
    /// Clears the unverified write's record once no write awaits verification.
    void forgetRecordOfNoWrite();
    /// Says what changed, unless a change scope is still open.
    void announce();
    void publishProgress(std::uint64_t operation, const Progress& progress);
    void countHistory();

    WorkspaceModel& owner_;
    WorkspaceEnvironment environment_;
    WorkspaceValues values_;
    /// Open change scopes.
    int depth_ = 0;
    bool changed_ = false;
    bool channelsChanged_ = false;
    /// The plans before each change that can be undone (oldest first), and after each undone one.
    std::vector<std::vector<Channel>> undo_;
    std::vector<std::vector<Channel>> redo_;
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
