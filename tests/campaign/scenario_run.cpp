#include "tests/campaign/scenario_run.hpp"

#include <filesystem>
#include <functional>
#include <optional>

#include "cli/radio_run.hpp"
#include "link/identity.hpp"
#include "link/norix_serial_error.hpp"
#include "link/port_configuration.hpp"
#include "link/radio_read.hpp"
#include "programming/company_write.hpp"
#include "programming/pending_record.hpp"
#include "programming/restore_write.hpp"
#include "sim/sample_image.hpp"
#include "sim/simulated_cable.hpp"
#include "support/temp_folder.hpp"
#include "tests/campaign/invariants.hpp"
#include "tests/campaign/worst_case.hpp"

namespace ferrolink::campaign {

namespace {

using namespace NorixSerialReader;

const std::string cablePath = "/dev/ttyUSB0";

/// How one step ended.
struct StepOutcome {
    std::optional<std::string> error;
    std::optional<std::int64_t> failedBlock;
};

class ScenarioRun {
public:
    ScenarioRun(const Scenario& scenario, Tally& tally)
        : scenario_(scenario),
          tally_(tally),
          cable_(sim::SimulatedRadio(scenario.model,
                                     sim::makeSampleImage({.seed = scenario.seed % 1000}))),
          context_(cable_.context(backups_.path())) {
        cable_.radio().faults() = scenario.faults;
    }

    ScenarioResult run() {
        for (std::size_t i = 0; i < scenario_.steps.size(); ++i) {
            runStep(i, scenario_.steps[i]);
        }
        return {std::move(trace_), std::move(violations_)};
    }

private:
    void runStep(std::size_t index, Step step) {
        const std::string name =
            "step " + std::to_string(index + 1) + " (" + std::string(stepName(step)) + ")";
        const auto filesBefore = snapshot(backups_.path());
        const std::size_t framesBefore = cable_.radio().received().size();
        const Duration started = cable_.clock().now();

        const StepOutcome outcome = perform(step);
        ++tally_.steps;
        tally_.failedSteps += outcome.error ? 1 : 0;
        trace_.push_back(name + ": " + outcome.error.value_or("ok"));

        const auto violation = [&](const std::string& text) {
            violations_.push_back(name + ": " + text);
        };
        if (outcome.error && !isDocumentedFailure(*outcome.error)) {
            violation("ended with an undocumented failure: " + *outcome.error);
        }
        if (cable_.portsClosed() != cable_.portsOpened()) {
            violation("left the port open");
        }
        if (const Duration took = cable_.clock().now() - started; took > worstCase(step)) {
            violation("took " + std::to_string(took.count() / 1'000'000) +
                      " ms, longer than its timeouts allow");
        }
        const auto& received = cable_.radio().received();
        const std::vector<sim::ReceivedFrame> frames(
            received.begin() + static_cast<std::ptrdiff_t>(framesBefore), received.end());
        const bool writes = step == Step::program || step == Step::restore;
        for (const auto& text :
             writeOrderViolations(frames, writes, scenario_.model, outcome.failedBlock)) {
            violation(text);
        }
        // A read-back, and a restore's own read, are backed up before anything can fail after.
        const bool newFilesAllowed =
            !outcome.error || step == Step::verify || step == Step::restore;
        const auto filesAfter = snapshot(backups_.path());
        for (const auto& text :
             fileViolations(backups_.path(), filesBefore, filesAfter, newFilesAllowed)) {
            violation(text);
        }
        if (step == Step::restore && outcome.failedBlock) {
            // A restore cut part-way leaves the radio's state before it in a backup of its own,
            // and the backup it was restoring from can still be restored.
            if (filesAfter.size() < filesBefore.size() + 2) {
                violation("a restore stopped part-way without a backup of the radio before it");
            }
            try {
                planRestore(firstRead_->backupURL);
            } catch (const std::exception& error) {
                violation("the backup being restored can no longer be restored: " +
                          std::string(error.what()));
            }
        }
        if (cable_.radio().rejectedFrames() != rejectedBefore_) {
            violation("the radio received a malformed request");
            rejectedBefore_ = cable_.radio().rejectedFrames();
        }
    }

    Duration worstCase(Step step) const {
        switch (step) {
            case Step::read:
            case Step::verify:
                return worstCaseRead(scenario_.model);
            case Step::program:
                return worstCaseWrite(scenario_.model);
            case Step::restore:
                return worstCaseRead(scenario_.model) + worstCaseWrite(scenario_.model);
            case Step::refresh:
                return worstCaseRefresh();
            case Step::powerCycle:
                break;
        }
        return Duration::zero();
    }

    StepOutcome perform(Step step) {
        switch (step) {
            case Step::read:
                return attempt([&] {
                    lastRead_ = readRadio(cablePath, scenario_.model, context_);
                    pending_.reset();  // a new read gives up the earlier write's verification
                    if (!firstRead_) {
                        firstRead_ = lastRead_;
                    }
                });
            case Step::restore:
                if (!firstRead_) {
                    return {};  // nothing to restore from
                }
                writtenIdentity_ = cable_.radio().identity();
                return attempt([&] {
                    const RestorePlan plan = planRestore(firstRead_->backupURL);
                    pending_.reset();
                    lastRead_ = readBeforeRestore(cablePath, plan, context_);
                    pending_ = writeRestore(cablePath, *lastRead_, plan, context_);
                    cleanCycle_ = false;
                });
            case Step::program:
                // Locked until a read succeeds, and while a write awaits its verification.
                if (!lastRead_ || pending_) {
                    return {};
                }
                writtenIdentity_ = cable_.radio().identity();
                return attempt([&] {
                    pending_ = writeCompanyConfiguration(cablePath, *lastRead_,
                                                         scenario_.channelAnnounce
                                                             ? ChannelAnnounceMode::on
                                                             : ChannelAnnounceMode::off,
                                                         context_);
                    cleanCycle_ = false;
                    recordTheWrite();
                });
            case Step::powerCycle:
                powerCycle();
                return {};
            case Step::verify:
                return verify();
            case Step::refresh:
                return attempt([&] { releaseConnection(cablePath, context_); });
        }
        return {};
    }

    /// The technician's power cycle. Once the write is acknowledged the radio comes back clean:
    /// no reply or port faults from now on, so what verification finds is what the write left.
    void powerCycle() {
        auto& radio = cable_.radio();
        const bool anotherRadio = radio.faults().identityAfterPowerCycle.has_value();
        radio.powerCycle();
        if (pending_ && pending_->acknowledgedBlocks == 630 && !radio.cablePulled()) {
            auto& faults = radio.faults();
            faults.replies.clear();
            faults.port = {};
            faults.staysCold = false;
            faults.powerLossAfterBlock.reset();
            faults.cablePulledAt.reset();
            cleanCycle_ = !anotherRadio;
        }
    }

    /// Saves the acknowledged write's record as the command line's pass does, the folders
    /// refusing it as the scenario says. No write completes without a record: saved, and then
    /// giving back the very write (which the verification then takes from it, as a later run
    /// would), or, only when every folder refused it, kept for this run alone.
    void recordTheWrite() {
        cli::RadioRun run(cablePath, scenario_.model);
        run.pending = pending_;
        cli::recordStep(run, fallback_.path(), [&](const std::filesystem::path& folder) {
            if (folder.empty() ? scenario_.recordRefused : scenario_.fallbackRefused) {
                throw std::filesystem::filesystem_error(
                    "cannot create record file", folder,
                    std::make_error_code(std::errc::no_space_on_device));
            }
            return savePendingVerification(*pending_, cablePath, context_, folder);
        });
        if (run.record.empty()) {
            if (!scenario_.fallbackRefused) {
                violations_.push_back("a write ended without a saved record, a folder taking it");
            }
            return;
        }
        if (scenario_.recordRefused != (run.record.parent_path() == fallback_.path())) {
            violations_.push_back("the record went to " + run.record.string());
        }
        const NorixPendingVerification saved = loadPendingVerification(run.record);
        if (saved != *pending_) {
            violations_.push_back("the saved record does not give back the write");
        }
        pending_ = saved;
    }

    StepOutcome verify() {
        if (!pending_) {
            return {};
        }
        const bool memoryMatches =
            holdsComparedBytes(cable_.radio().memory(), pending_->target, scenario_.model);
        // The radio on the cable sends the very identity reply of the radio written.
        const bool writtenRadio = cable_.radio().identity() == writtenIdentity_;
        // A reply fault on the read's identity request can leave the record naming bytes the
        // radio does not send: a verification may then refuse the radio as another.
        const bool recordedItsOwnIdentity =
            pending_->before.identityDigest == identityDigest(writtenIdentity_);
        bool passed = false;
        auto outcome = attempt([&] {
            verifyCompanyWrite(cablePath, *pending_, context_);
            passed = true;
        });
        if (passed) {
            ++tally_.verifiedWrites;
            if (!memoryMatches) {
                violations_.push_back(
                    "verification passed although the radio's memory differs "
                    "from the target in a compared byte");
            }
            if (!writtenRadio) {
                violations_.push_back(
                    "verification passed on a radio whose identity bytes differ from the "
                    "written radio's");
            }
            if (pending_->writeKind() == WriteKind::restore &&
                !holdsComparedBytes(cable_.radio().memory(), firstRead_->rawData,
                                    scenario_.model)) {
                violations_.push_back("a verified restore left the radio unlike its backup");
            }
            // A verified write ends the pass: the next write needs a read first.
            pending_.reset();
            lastRead_.reset();
        } else if (cleanCycle_ && memoryMatches && recordedItsOwnIdentity) {
            violations_.push_back(
                "an acknowledged write after a clean power cycle failed to "
                "verify: " +
                outcome.error.value_or(""));
        }
        return outcome;
    }

    StepOutcome attempt(const std::function<void()>& action) {
        try {
            action();
            return {};
        } catch (const NorixSerialError& error) {
            StepOutcome outcome{error.what(), std::nullopt};
            if (error.kind() == NorixSerialError::Kind::writeBlockFailed) {
                outcome.failedBlock = error.address();
            }
            return outcome;
        } catch (const std::exception& error) {
            return {error.what(), std::nullopt};
        }
    }

    const Scenario& scenario_;
    Tally& tally_;
    test_support::TempFolder backups_;
    test_support::TempFolder fallback_;
    sim::SimulatedCable cable_;
    LinkContext context_;
    std::optional<NorixLiveReadResult> lastRead_;
    /// The first backup of the scenario, which a restore writes back.
    std::optional<NorixLiveReadResult> firstRead_;
    std::optional<NorixPendingVerification> pending_;
    /// The identity reply of the radio the latest write was sent to.
    Bytes writtenIdentity_;
    bool cleanCycle_ = false;
    std::size_t rejectedBefore_ = 0;
    std::vector<std::string> trace_;
    std::vector<std::string> violations_;
};

}  // namespace

ScenarioResult runScenario(const Scenario& scenario, Tally& tally) {
    return ScenarioRun(scenario, tally).run();
}

}  // namespace ferrolink::campaign
