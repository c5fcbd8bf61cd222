#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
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

/// The workspace's fields and the machinery of its operations. `set()` and the few setters with
/// more to do change values; the workspace says `changed()` once when the outermost change scope
/// closes (or at once, outside any scope), and nothing when every value was assigned unchanged.
/// Used on the interface thread only.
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
    /// The type of the field `field` points to.
    template <auto field>
    using FieldType = std::remove_cvref_t<decltype(std::declval<WorkspaceValues&>().*field)>;
    /// Sets one field of the values, one that nothing else follows from:
    /// `set<&WorkspaceValues::isProgramming>(true)`. The fields a change of which changes
    /// more have setters of their own (the plan, the writes awaiting verification); the history
    /// counts and the progress follow their own machinery and are set by nothing else.
    template <auto field>
    void set(FieldType<field> value) {
        static_assert(!hasOwnSetter<field>(), "this field is set by its own setter");
        assign(values_.*field, std::move(value));
    }
    /// The last read of its model, beside those of the other model.
    void setLiveResult(const NorixLiveReadResult& result);
    /// A write awaiting verification, pending or optional; the record of the unverified write is
    /// forgotten once neither is left.
    void setPendingVerification(std::optional<NorixPendingVerification> record);
    void setOptionalVerification(std::optional<NorixPendingVerification> record);
    /// Shows the notice alert: a failure's with a warning, else an information's.
    void notify(QString title, QString message, bool failure);
    /// Offers "Cable Check…" with the failure just shown when `error` is the cable's.
    void offerCableCheckFor(std::exception_ptr error);
    /// Offers "Restore Backup" for `backup` with the failure just shown, and names the backup in
    /// its message, when `error` stopped a write part-way.
    void offerRestoreFor(std::exception_ptr error, std::filesystem::path backup);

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
    template <auto a, auto b>
    static constexpr bool sameField() {
        if constexpr (std::is_same_v<decltype(a), decltype(b)>) {
            return a == b;
        } else {
            return false;
        }
    }
    template <auto field>
    static constexpr bool hasOwnSetter() {
        using V = WorkspaceValues;
        return sameField<field, &V::channels>() || sameField<field, &V::pendingVerification>() ||
               sameField<field, &V::optionalVerification>() || sameField<field, &V::undoSteps>() ||
               sameField<field, &V::redoSteps>() || sameField<field, &V::progressPhase>() ||
               sameField<field, &V::progressDone>() || sameField<field, &V::progressTotal>();
    }
    /// Sets `field` and says so, unless it holds `value` already.
    template <typename T>
    void assign(T& field, T value) {
        if (field == value) {
            return;
        }
        field = std::move(value);
        changed_ = true;
        announce();
    }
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
