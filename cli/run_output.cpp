/*
 * Turns finished RadioRun values into what the technician or a script sees: one JSON line per run,
 * or a text block per run. A text block goes to standard error when the run's exit status is
 * nonzero, and to standard output otherwise. outcomeText takes the first case that applies:
 * failure, verified restore, verified programming, pending write, then plain read. Helpers add the
 * backup to restore from and where the record of the write went. exitStatusOf gives the command's
 * status from the same runs.
 */
#include "cli/run_output.hpp"

#include <ostream>

namespace ferrolink::cli {

namespace {

std::string modelName(const RadioRun& run) {
    return std::string(rawValue(run.model));
}

/// Every line of `text` indented by `by` (two blanks), each ended by a line feed.
std::string indented(std::string_view text, std::string_view by = "  ") {
    std::string result;
    std::size_t start = 0;
    // The <= gives text that ends in a line feed one more indented line: "a\n" becomes "  a\n
    // \n", and "" becomes "  \n".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        result += by;
        result += text.substr(start, end - start);
        result += '\n';
        start = end + 1;
    }
    return result;
}

/// The run writes a backup back rather than the company configuration.
bool restores(const RadioRun& run) {
    // A run counts as a restore when the command set restoring or when its pending write is of the
    // restore kind.
    return !run.restoring.empty() ||
           (run.pending && run.pending->writeKind() == WriteKind::restore);
}

/// "programmed" or "restored".
std::string_view written(const RadioRun& run) {
    return restores(run) ? "restored" : "programmed";
}

std::string failureHeadline(const RadioRun& run) {
    switch (run.failedStep) {
        case Step::read:
            return modelName(run) + " read stopped safely. No write was attempted.";
        case Step::write:
            return restores(run) ? "Restore stopped." : "Company programming stopped.";
        case Step::verify:
            return modelName(run) + " verification did not complete.";
    }
    // Reached only for a step outside the listed ones, and it gives an empty headline.
    return {};
}

/// The line that names the backup taken before the write, the one to restore the radio from;
/// empty before the read has stored it. After a failure, the command that restores it follows
/// (for a restore, the command that restores its own backup again).
std::string backupLine(const RadioRun& run, const std::string& programName) {
    // There is no line until the read has stored a backup, and none when the read itself failed.
    if (!run.before || (run.failure && run.failedStep == Step::read)) {
        return {};
    }
    std::string text = "  Backup before the write: " + run.before->backupURL.string() + "\n";
    if (run.failure) {
        const std::filesystem::path& backup =
            run.restoring.empty() ? run.before->backupURL : run.restoring;
        text += "  Restore it with: " + laterRestoreCommand(backup, run.port, programName) + "\n";
    }
    return text;
}

/// Where the record of the write went when it could not be saved beside its backup, and why;
/// empty when it was saved there. `verifiedHere` says the pass still verifies it.
std::string recordNotice(const RadioRun& run, bool verifiedHere) {
    if (!run.recordFailure) {
        return {};
    }
    std::string text = "  The write could not be saved for verification beside its backup:\n" +
                       indented(run.recordFailure->text, "    ");
    // A record path set despite recordFailure means the record went to the fallback folder.
    if (!run.record.empty()) {
        return text + "  It was saved in the fallback folder instead: " +
               run.record.parent_path().string() + "\n";
    }
    return text + (verifiedHere ? "  No record of the write is left: only this run can verify it.\n"
                                : "  No record of the write is left to verify it with.\n");
}

std::string resultName(const RadioRun& run) {
    // Failure wins over verified, verified wins over programmed or restored, and those win over
    // read.
    if (run.failure) {
        return "failed";
    }
    if (run.verified) {
        return "verified";
    }
    return run.pending ? std::string(written(run)) : "read";
}

}  // namespace

std::string verifyCommand(const RadioRun& run, const std::string& programName) {
    return laterVerifyCommand(run.record, run.port, programName);
}

std::string outcomeText(const RadioRun& run, const std::string& programName,
                        bool offerVerifyCommand) {
    const std::string head = run.port + ": ";
    if (run.failure) {
        std::string text = head + failureHeadline(run) + "\n" + indented(run.failure->text) +
                           backupLine(run, programName) + recordNotice(run, false);
        // A verify failure with a saved record can still be verified later, after another power
        // cycle.
        if (run.failedStep == Step::verify && !run.record.empty()) {
            text +=
                "  Pending write still needs verification. Power-cycle the radio again, "
                "then run:\n  " +
                verifyCommand(run, programName) + "\n";
        }
        return text;
    }
    // Checked before the general verified case, since a verified restore meets both conditions.
    if (run.verified && restores(run)) {
        return head + modelName(run) + " restore verified.\n  Restored " +
               std::to_string(run.pending->acknowledgedBlocks) + " blocks from " +
               run.pending->restoredBackup.string() +
               "; channels and full readable configuration passed power-cycle read-back.\n" +
               backupLine(run, programName) +
               "  Read-back backup: " + run.verified->after.backupURL.string() +
               "\n  Report: " + run.verified->report.string() + "\n";
    }
    if (run.verified) {
        return head + modelName(run) +
               " programming verified.\n  Programmed 630 blocks; channels, zones, selector "
               "mapping, and full readable configuration passed power-cycle read-back.\n" +
               backupLine(run, programName) + recordNotice(run, false) +
               "  Read-back backup: " + run.verified->after.backupURL.string() +
               "\n  Report: " + run.verified->report.string() + "\n";
    }
    if (run.pending) {
        std::string text = head + modelName(run) + " " + std::string(written(run)) + ": all " +
                           std::to_string(run.pending->acknowledgedBlocks) +
                           " blocks acknowledged.\n" + backupLine(run, programName) +
                           recordNotice(run, !offerVerifyCommand);
        // Without a saved record there is neither a pending path nor a verify command to show.
        if (run.record.empty()) {
            return text;
        }
        text += "  Pending verification: " + run.record.string() + "\n";
        // When no verify command is offered, recordNotice is told that this pass verifies the
        // write itself.
        if (offerVerifyCommand) {
            text += "  Power-cycle the radio with its cable attached, then verify it with:\n  " +
                    verifyCommand(run, programName) + "\n";
        }
        return text;
    }
    if (run.before) {
        return head + modelName(run) +
               " read and backed up.\n  Radio identity: " + run.before->radioIdentity +
               "\n  Backup: " + run.before->backupURL.string() +
               "\n  Manifest: " + run.before->manifestURL.string() + "\n";
    }
    return {};
}

nlohmann::json runJSON(const RadioRun& run, const std::string& programName) {
    nlohmann::json object = {
        {"port", run.port},
        {"model", modelName(run)},
        {"result", resultName(run)},
    };
    if (run.before) {
        object["radio_identity"] = run.before->radioIdentity;
        object["backup"] = run.before->backupURL.string();
        object["manifest"] = run.before->manifestURL.string();
    }
    if (run.pending) {
        object["write_blocks_acknowledged"] = run.pending->acknowledgedBlocks;
    }
    if (restores(run)) {
        // pending is dereferenced only when restoring is empty, and restores() then guarantees
        // that pending is set.
        object["restored_backup"] =
            (run.restoring.empty() ? run.pending->restoredBackup : run.restoring).string();
    }
    if (!run.record.empty()) {
        object["pending_record"] = run.record.string();
        // verify_command is given only while the write is still unverified.
        if (!run.verified) {
            object["verify_command"] = verifyCommand(run, programName);
        }
    }
    if (run.verified) {
        object["after_backup"] = run.verified->after.backupURL.string();
        object["report"] = run.verified->report.string();
        object["verified_channels"] = run.verified->channels.size();
    }
    if (run.recordFailure) {
        object["record_error"] = run.recordFailure->text;
    }
    if (run.failure) {
        object["failed_step"] = std::string(stepName(run.failedStep));
        object["error"] = run.failure->text;
    }
    // exit_code appears only for a failing run.
    if (run.exitStatus() != 0) {
        object["exit_code"] = run.exitStatus();
    }
    return object;
}

std::ostream& outcomeStream(const RadioRun& run, const Console& console) {
    return run.exitStatus() != 0 ? *console.err : *console.out;
}

void writeJSONLine(std::ostream& out, const nlohmann::json& value) {
    // Paths and identities are bytes from the system; a byte that is not UTF-8 becomes U+FFFD
    // rather than stopping the output.
    out << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n"
        << std::flush;
}

void printOutcomes(const std::vector<RadioRun>& runs, const Environment& environment, bool json,
                   bool offerVerifyCommand) {
    const Console& console = environment.console;
    for (const RadioRun& run : runs) {
        if (json) {
            writeJSONLine(*console.out, runJSON(run, environment.programName));
        } else {
            outcomeStream(run, console)
                << outcomeText(run, environment.programName, offerVerifyCommand) << std::flush;
        }
    }
}

// Returns the first nonzero status in run order, not the highest. With no runs, or when all
// succeeded, it returns 0.
int exitStatusOf(const std::vector<RadioRun>& runs) {
    for (const RadioRun& run : runs) {
        if (run.exitStatus() != 0) {
            return run.exitStatus();
        }
    }
    return 0;
}

}  // namespace ferrolink::cli
