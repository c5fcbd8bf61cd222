/*
 * Holds the workspace values and turns assignments into at most one change signal per outermost
 * change scope. `assign` compares before writing and marks `changed_`; `announce` emits
 * `channelsChanged` before `changed` once the scope depth returns to zero. The plan keeps two
 * stacks of whole channel lists for undo and redo. Radio operations get a numbered progress
 * callback whose reports pass a throttle on the worker thread and are posted to the interface
 * thread, where reports of any but the current operation are dropped.
 */
#include "workspace/workspace_fields.hpp"

#include "workspace/cable_check_model.hpp"

#include <chrono>
#include <memory>
#include <utility>

#include "workspace/content_state.hpp"
#include "workspace/progress_throttle.hpp"
#include "workspace/restore_rules.hpp"
#include "workspace/workspace_texts.hpp"

namespace ferrolink {

WorkspaceFields::WorkspaceFields(WorkspaceModel& owner, WorkspaceEnvironment environment)
    : owner_(owner), environment_(std::move(environment)) {}

void WorkspaceFields::announce() {
    // Inside an open scope the change is only remembered; the closing `ChangeScope` calls this
    // again at depth 0.
    if (depth_ > 0 || !changed_) {
        return;
    }
    changed_ = false;
    // The plan's signal goes first and only when the plan differed, so table bindings update
    // before `changed()` listeners read the values.
    if (channelsChanged_) {
        channelsChanged_ = false;
        emit owner_.channelsChanged();
    }
    emit owner_.changed();
}

namespace {

/// Plan changes kept for undoing; the oldest go first.
constexpr std::size_t historyLimit = 200;

}  // namespace

void WorkspaceFields::setChannels(std::vector<Channel> channels) {
    const auto scope = change();
    // Compared before the move; a flag already set earlier in the same scope is kept.
    channelsChanged_ = channelsChanged_ || channels != values_.channels;
    assign(values_.channels, std::move(channels));
    // The history is dropped even when the channels are equal, since a radio's plan starts it
    // anew.
    undo_.clear();
    redo_.clear();
    countHistory();
}

void WorkspaceFields::editChannels(std::vector<Channel> channels) {
    if (channels == values_.channels) {
        return;
    }
    const auto scope = change();
    undo_.push_back(values_.channels);
    // The 201st push drops the oldest plan, so at most 200 undo steps remain.
    if (undo_.size() > historyLimit) {
        undo_.erase(undo_.begin());
    }
    redo_.clear();
    channelsChanged_ = true;
    assign(values_.channels, std::move(channels));
    countHistory();
}

bool WorkspaceFields::undoPlanChange() {
    if (undo_.empty()) {
        return false;
    }
    const auto scope = change();
    // The current plan moves onto the redo stack and the newest undo entry becomes the plan, moved
    // rather than copied.
    redo_.push_back(std::exchange(values_.channels, std::move(undo_.back())));
    undo_.pop_back();
    channelsChanged_ = true;
    // Set directly because the swap bypasses `assign`; the closing scope announces it.
    changed_ = true;
    countHistory();
    return true;
}

bool WorkspaceFields::redoPlanChange() {
    if (redo_.empty()) {
        return false;
    }
    const auto scope = change();
    undo_.push_back(std::exchange(values_.channels, std::move(redo_.back())));
    redo_.pop_back();
    channelsChanged_ = true;
    changed_ = true;
    countHistory();
    return true;
}

void WorkspaceFields::countHistory() {
    // Through `assign`, so a changed count is reported like any other field.
    assign(values_.undoSteps, static_cast<int>(undo_.size()));
    assign(values_.redoSteps, static_cast<int>(redo_.size()));
}

void WorkspaceFields::notify(QString title, QString message, bool failure) {
    // Clears any Cable Check or Restore offer of an earlier notice, so the offer setters must run
    // after this for the new notice to carry them.
    const auto scope = change();
    set<&WorkspaceValues::noticeTitle>(std::move(title));
    set<&WorkspaceValues::noticeMessage>(std::move(message));
    set<&WorkspaceValues::noticeIsFailure>(failure);
    set<&WorkspaceValues::failureOffersCableCheck>(false);
    set<&WorkspaceValues::failureOffersRestore>({});
    set<&WorkspaceValues::showingNotice>(true);
}

void WorkspaceFields::offerCableCheckFor(std::exception_ptr error) {
    set<&WorkspaceValues::failureOffersCableCheck>(isCableFailure(error));
}

void WorkspaceFields::offerRestoreFor(std::exception_ptr error, std::filesystem::path backup) {
    const auto scope = change();
    // Only a write stopped part-way offers a restore; otherwise any earlier offer is cleared and
    // the message stays.
    if (!stoppedPartWay(error)) {
        set<&WorkspaceValues::failureOffersRestore>({});
        return;
    }
    // Rewritten from the current notice text, so `notify` must come first.
    set<&WorkspaceValues::noticeMessage>(
        WorkspaceTexts::writeStoppedNotice(values_.noticeMessage, backup));
    set<&WorkspaceValues::failureOffersRestore>(std::move(backup));
}

void WorkspaceFields::setLiveResult(const NorixLiveReadResult& result) {
    // The whole map is copied so `set` can compare old and new; only this result's model entry is
    // replaced.
    auto results = values_.liveResults;
    results[result.model] = result;
    set<&WorkspaceValues::liveResults>(std::move(results));
}

void WorkspaceFields::setPendingVerification(std::optional<NorixPendingVerification> record) {
    assign(values_.pendingVerification, std::move(record));
    forgetRecordOfNoWrite();
}

void WorkspaceFields::setOptionalVerification(std::optional<NorixPendingVerification> record) {
    assign(values_.optionalVerification, std::move(record));
    forgetRecordOfNoWrite();
}

void WorkspaceFields::forgetRecordOfNoWrite() {
    // The record and port stay while either verification is outstanding.
    if (!values_.pendingVerification && !values_.optionalVerification) {
        set<&WorkspaceValues::unverifiedWriteRecord>({});
        set<&WorkspaceValues::unverifiedWritePort>({});
    }
}

void WorkspaceFields::clearReadyState() {
    set<&WorkspaceValues::autoReadyModel>(std::nullopt);
    set<&WorkspaceValues::autoReadyPort>({});
    set<&WorkspaceValues::liveResults>({});
}

bool WorkspaceFields::busy() const {
    return ferrolink::busy(values_);
}

LinkContext WorkspaceFields::beginRadioOperation() {
    // Starts at 1, so 0 always means no operation.
    const std::uint64_t operation = ++operationsStarted_;
    operation_ = operation;
    LinkContext context = environment_.radio;
    // Called on the operation's thread: the throttle stays there, only what it lets through is
    // sent to the interface thread.
    auto throttle = std::make_shared<ProgressThrottle>();
    // The captured number lets `publishProgress` drop late reports of an earlier operation.
    context.progress = [this, operation, throttle](const Progress& report) {
        // One offer may yield several reports or none; each is posted separately.
        for (const Progress& progress : throttle->offer(report, std::chrono::steady_clock::now())) {
            background_.send([this, operation, progress] { publishProgress(operation, progress); });
        }
    };
    return context;
}

void WorkspaceFields::endRadioOperation() {
    // Reset first so the zero report passes the number check and clears the phase to empty with
    // zero counts.
    operation_ = 0;
    publishProgress(0, Progress{});
}

void WorkspaceFields::publishProgress(std::uint64_t operation, const Progress& progress) {
    if (operation != operation_) {
        return;
    }
    QString phase;
    if (operation != 0) {
        const std::string_view name = phaseName(progress.phase);
        phase = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    // An identical report emits nothing.
    if (phase == values_.progressPhase && progress.done == values_.progressDone &&
        progress.total == values_.progressTotal) {
        return;
    }
    // Written directly, not through `assign`, so `changed_` stays unmarked and no `changed()`
    // follows.
    values_.progressPhase = phase;
    values_.progressDone = progress.done;
    values_.progressTotal = progress.total;
    // Only the busy indicator shows progress: the rest of the window is not told.
    emit owner_.progressChanged();
}

}  // namespace ferrolink
