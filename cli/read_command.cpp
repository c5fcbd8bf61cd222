/*
 * Registers the "read" subcommand and runs it. Parsing fills a shared ReadOptions, and the
 * callback only stores an action that later calls readRadios. readRadios makes one RadioRun per
 * cable and reads each radio through onEveryCable, while a ProgressBoard on standard error marks
 * each cable as "Read" or "Failed". Then it prints every outcome and returns the first nonzero
 * exit status.
 */
#include <CLI/CLI.hpp>

#include "cli/cable_runs.hpp"
#include "cli/commands.hpp"
#include "cli/options.hpp"
#include "cli/run_output.hpp"

namespace ferrolink::cli {

namespace {

struct ReadOptions {
    RadioModel model = RadioModel::zp5k;
    std::vector<std::string> ports;
    bool json = false;
};

// runs and labels are filled in cable order, so the index that onEveryCable passes to the callback
// picks the matching run and board line.
int readRadios(const ReadOptions& options, const Environment& environment) {
    const auto cables = cablesOf(options.ports, environment.machine.backupFolder);
    std::vector<RadioRun> runs;
    std::vector<std::string> labels;
    for (const Cable& cable : cables) {
        runs.emplace_back(cable.port, options.model);
        labels.push_back(cable.port);
    }
    {
        const Console& console = environment.console;
        ProgressBoard board(*console.err, console.errIsTerminal, console.width, labels);
        onEveryCable(cables, environment.machine, board,
                     [&](std::size_t index, const LinkContext& link) {
                         readStep(runs[index], link);
                         board.finish(index, runs[index].failed() ? "Failed" : "Read");
                     });
    }
    // false leaves out the verify command, which outcomeText adds only for a run with a pending
    // write.
    printOutcomes(runs, environment, options.json, false);
    return exitStatusOf(runs);
}

}  // namespace

void addReadCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<ReadOptions>();
    CLI::App* command = addCommand(
        app, "read", "Read and back up the radio on each cable",
        std::string("Reads the radio on each cable and stores its memory as a read-only backup, "
                    "exactly as the window's Read Radio does: a .norixraw image and a .json "
                    "manifest with its SHA-256, in \"$HOME/Documents/Norix Radio Backups\". "
                    "Nothing is written to the radio. Prints the radio's identity and the "
                    "backup's paths.\n") +
            severalCablesHelp);
    addModelOption(*command, options->model, true, "The model of the radios on the cables");
    addPortOption(*command, options->ports, true);
    addJSONFlag(*command, options->json);
    // CLI11 runs this callback when the subcommand is parsed. It only sets action for the caller
    // to run later, and the shared options outlive this function through the captures.
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return readRadios(*options, environment); };
    });
}

}  // namespace ferrolink::cli
