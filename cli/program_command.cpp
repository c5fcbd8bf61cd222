/*
 * Adds the "program" subcommand to a CLI11 app and defers its work. Its options are bound into one
 * shared ProgramOptions. When the command is parsed, the callback only stores an action in
 * `action`. That action calls technicianPass later, with the given ports, the machine's backup and
 * fallback folders, and the company write. Nothing touches a radio until the caller runs the
 * stored action.
 */
#include <CLI/CLI.hpp>

#include "cli/commands.hpp"
#include "cli/options.hpp"
#include "cli/program_pass.hpp"

namespace ferrolink::cli {

namespace {

struct ProgramOptions {
    RadioModel model = RadioModel::zp5k;
    std::vector<std::string> ports;
    ChannelAnnounceMode channelAnnounce = ChannelAnnounceMode::off;
    bool json = false;
};

int programRadios(const ProgramOptions& options, const Environment& environment) {
    // The empty `{}` is the prepare callback, so each run starts with only its port and model and
    // no restore image. The command therefore writes the company configuration.
    return technicianPass(cablesOf(options.ports, environment.machine.backupFolder,
                                   environment.machine.fallbackFolder),
                          options.model, companyWrite(options.channelAnnounce), {}, options.json,
                          environment);
}

}  // namespace

void addProgramCommand(CLI::App& app, Environment& environment, Action& action) {
    // Held by shared_ptr because the option setters below bind to its fields and both lambdas copy
    // the pointer. The fields must stay alive after this function returns, until the stored action
    // finally reads them.
    auto options = std::make_shared<ProgramOptions>();
    CLI::App* command = addCommand(
        app, "program", "Program, power-cycle and verify the radio on each cable",
        std::string(
            "Programs the company configuration as the window's Program does: reads the radio "
            "and backs it up, writes the company master of its model with the company "
            "16-channel standard, and saves the write for verification beside the backup "
            "(\"...-pending.json\" and its target copy).\n"
            "At a terminal it then asks you to power-cycle the radios with their cables "
            "attached and press Enter: each radio is read back, verified and given a program "
            "report. Without a terminal on standard input it stops after the write and prints, "
            "for each radio, the verify command to run after the power cycle.\n"
            "Nothing is written unless the backup folder has room for the records that follow, "
            "counting every cable of the run. A record that cannot be saved there after the "
            "write all the same goes to the fallback folder ($XDG_STATE_HOME/ferrolink, by "
            "default ~/.local/state/ferrolink), which the outcome names (status 7). "
            "A signal that would end the program (Ctrl-C, Ctrl-\\, SIGTERM, SIGHUP, SIGUSR1 and "
            "the like: any but SIGKILL) during a write does not cut it short: the write "
            "finishes, its outcome is printed and its record saved, then the program ends by "
            "that signal (a shell sees 128 plus its number: 130 for Ctrl-C).\n") +
            severalCablesHelp);
    addModelOption(*command, options->model, true, "The model of the radios on the cables");
    addPortOption(*command, options->ports, true);
    addChannelAnnounceOption(*command, options->channelAnnounce);
    addJSONFlag(*command, options->json);
    // The parse callback runs only when "program" is the chosen subcommand, and it only sets
    // `action`. `environment` and `action` are captured by reference, so both must outlive parsing
    // and the action's call.
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return programRadios(*options, environment); };
    });
}

}  // namespace ferrolink::cli
