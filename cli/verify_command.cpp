/*
 * Registers the verify subcommand, which reloads a write's pending record and runs the
 * verification step on one cable. Parsing only stores the action. verifyRecord resolves the record
 * to an absolute path and loads it. It then builds a single RadioRun from the record, runs
 * verifyStep under a progress board, prints the outcome, and returns the run's exit status.
 */
#include <CLI/CLI.hpp>

#include "cli/cable_runs.hpp"
#include "cli/commands.hpp"
#include "cli/failure.hpp"
#include "cli/options.hpp"
#include "cli/run_output.hpp"
#include "programming/pending_record.hpp"

namespace ferrolink::cli {

namespace {

struct VerifyOptions {
    std::string record;
    std::vector<std::string> ports;
    bool json = false;
};

int verifyRecord(const VerifyOptions& options, const Environment& environment) {
    if (options.record.empty()) {
        throw UsageError("RECORD is empty: name the \"...-pending.json\" record of the write.");
    }
    // Absolute, so the report, the read-back and the retry hint name it from any folder.
    const std::filesystem::path record = std::filesystem::absolute(options.record);
    // The read-back and the report go beside the record, where the write's backup is.
    const std::vector<Cable> cables{
        {cablesOf(options.ports, record.parent_path()).front().port, record.parent_path()}};
    NorixPendingVerification pending;
    try {
        pending = NorixSerialReader::loadPendingVerification(record);
    } catch (...) {
        if (!options.json) {
            throw;
        }
        // Nothing was read of the record, not even its model.
        const Failure failure = failureOf(std::current_exception());
        // The line mirrors runJSON's fields, with "model" null and "failed_step" "load", so a JSON
        // reader still gets one object for the run.
        writeJSONLine(*environment.console.out, {{"pending_record", record.string()},
                                                 {"port", options.ports.front()},
                                                 {"model", nullptr},
                                                 {"result", "failed"},
                                                 {"failed_step", "load"},
                                                 {"error", failure.text},
                                                 {"exit_code", exitStatus(failure.code)}});
        return exitStatus(failure.code);
    }
    // The run's port is the first one given; its model and before state are the pending write's.
    std::vector<RadioRun> runs{RadioRun(options.ports.front(), pending.before.model)};
    RadioRun& run = runs.front();
    // before is copied while pending is still intact, ahead of the move that empties it.
    run.before = pending.before;
    run.pending = std::move(pending);
    run.record = record;
    {
        const Console& console = environment.console;
        ProgressBoard board(*console.err, console.errIsTerminal, console.width, {run.port});
        onEveryCable(cables, environment.machine, board, [&](std::size_t, const LinkContext& link) {
            verifyStep(run, link);
            // Index 0 is the board's only row, for the single port.
            board.finish(0, run.failed() ? "Failed" : "Verified");
        });
    }
    // The outcome offers no verify command.
    printOutcomes(runs, environment, options.json, false);
    return exitStatusOf(runs);
}

}  // namespace

void addVerifyCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<VerifyOptions>();
    CLI::App* command = addCommand(
        app, "verify", "Verify a saved write after the power cycle",
        "Verifies a write that program saved, once the radio has been power-cycled with its "
        "cable attached: reads it back (with a backup of its own), compares its channels, the "
        "written configuration bytes and the physical slot order with the write, and saves the "
        "program report beside the record. A verification that fails leaves the record as it "
        "is, so the radio can be power-cycled and verified again.");
    command->add_option("RECORD", options->record, "The \"...-pending.json\" record of the write")
        ->required()
        ->option_text(" ");
    addPortOption(*command, options->ports, false);
    addJSONFlag(*command, options->json);
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return verifyRecord(*options, environment); };
    });
}

}  // namespace ferrolink::cli
