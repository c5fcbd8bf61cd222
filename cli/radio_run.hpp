#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cli/failure.hpp"
#include "link/link_context.hpp"
#include "link/live_read_result.hpp"
#include "model/channel.hpp"
#include "model/radio_model.hpp"
#include "programming/company_write.hpp"
#include "programming/pending_verification.hpp"

namespace ferrolink::cli {

/// The steps of a pass over one radio, in order.
enum class Step { read, write, verify };

/// "read", "write" or "verify".
std::string_view stepName(Step step);

/// What has happened to the radio on one cable: each step's result as it completes, or the
/// failure that stopped it.
struct RadioRun {
    RadioRun(std::string port, RadioModel model) : port(std::move(port)), model(model) {}

    std::string port;
    RadioModel model = RadioModel::zp5k;
    /// The read (and backup) before any write.
    std::optional<NorixLiveReadResult> before;
    /// The acknowledged write awaiting verification, and where it was saved: beside its backup,
    /// or, when `recordFailure` says why not there, in the fallback folder (empty when nowhere;
    /// `pending` is then the only record of the write, and only this run can verify it).
    std::optional<NorixPendingVerification> pending;
    std::filesystem::path record;
    std::optional<Failure> recordFailure;
    /// The verified write and its report.
    std::optional<NorixSerialReader::VerifiedWrite> verified;
    std::optional<Failure> failure;
    Step failedStep = Step::read;
    /// The backup image a restore writes back; empty when the run writes the company
    /// configuration.
    std::filesystem::path restoring = {};

    bool failed() const { return failure.has_value(); }
    /// Written, not yet verified, nothing failed.
    bool awaitingVerification() const { return pending && !verified && !failure; }
    /// That of the failure, else that of a record not saved where it belongs, else 0.
    int exitStatus() const {
        return failure         ? cli::exitStatus(failure->code)
               : recordFailure ? cli::exitStatus(recordFailure->code)
                               : 0;
    }
};

/// Saves a record of what was written into the folder it is given, or where it belongs when that
/// is empty; returns the record's path.
using RecordSaver = std::function<std::filesystem::path(const std::filesystem::path& folder)>;

/// The pass's steps. Each one runs only if nothing has failed yet, and notes its result or its
/// failure in `run`; none throws.

/// What the write step writes into the radio `before` has just read on `port`.
using RadioWrite = std::function<NorixPendingVerification(
    const std::string& port, const NorixLiveReadResult& before, const LinkContext& link)>;

/// The company configuration with the Channel Announce setting `channelAnnounce`.
RadioWrite companyWrite(ChannelAnnounceMode channelAnnounce);

/// Reads the radio and stores its backup.
void readStep(RadioRun& run, const LinkContext& link);
/// Writes `write` to the radio that was read, then saves the write awaiting verification beside
/// the backup (recordStep, with `fallbackFolder`).
void writeStep(RadioRun& run, const RadioWrite& write, const LinkContext& link,
               const std::filesystem::path& fallbackFolder);
/// Saves the record of a completed write with `save` where it belongs. When that fails, notes why
/// in `recordFailure` and saves it into `fallbackFolder` (created if needed) instead, unless that
/// is empty or fails too (its reason then added). Notes where it went in `record`. The write
/// stays awaiting verification either way.
void recordStep(RadioRun& run, const std::filesystem::path& fallbackFolder,
                const RecordSaver& save);
/// Reads the power-cycled radio back (with its own backup into `link`'s folder), checks it
/// against the pending write and saves the program report.
void verifyStep(RadioRun& run, const LinkContext& link);

}  // namespace ferrolink::cli
