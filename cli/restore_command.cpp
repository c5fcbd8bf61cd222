/*
 * Registers the "restore" subcommand, which writes a chosen backup back into the radio on a cable
 * and then goes on as the programming pass does. restoreRadio rejects an empty BACKUP and requires
 * --yes when standard input is not a terminal. It plans the restore from the backup before any
 * cable is opened and asks for confirmation. Then it gives technicianPass a write function that
 * sends the planned bytes, and a prepare step that marks each run as restoring from that backup.
 */
#include <CLI/CLI.hpp>
#include <istream>
#include <ostream>

#include "cli/commands.hpp"
#include "cli/failure.hpp"
#include "cli/options.hpp"
#include "cli/program_pass.hpp"
#include "formats/time_text.hpp"
#include "programming/restore_write.hpp"
#include "records/identity_fields.hpp"

namespace ferrolink::cli {

namespace {

struct RestoreOptions {
    std::string backup;
    std::vector<std::string> ports;
    bool json = false;
    bool yes = false;
};

/// Asks the technician at the terminal to type y before anything is sent to the radio.
bool confirmed(const NorixSerialReader::RadioBackup& backup, const std::string& port,
               const Console& console) {
    // Input typed earlier is discarded first, when the console can do so, so that a key pressed
    // before the question cannot answer it.
    if (console.discardTypedInput) {
        console.discardTypedInput();
    }
    // The question goes to the terminal stream when the console has one, and otherwise to standard
    // error, never to standard output.
    std::ostream& terminal = console.terminal ? *console.terminal : *console.err;
    const NorixLiveReadResult& read = backup.read;
    terminal << "Restore the " << rawValue(read.model) << " on " << port << " from its backup of "
             << localDateTime(backup.createdAt)
             << "?\n  Radio: " << records::shownRadio(rawValue(read.model), read.radioIdentity)
             << "\n  Backup: " << read.backupURL.string()
             << "\n  Every block of the radio is written with the backup's bytes.\n"
             << "Type y and Enter to restore: " << std::flush;
    std::string answer;
    // Only exactly "y" or "Y" confirms. Any other answer, an empty line or the end of input
    // declines.
    return std::getline(*console.in, answer) && (answer == "y" || answer == "Y");
}

int restoreRadio(const RestoreOptions& options, const Environment& environment) {
    if (options.backup.empty()) {
        throw UsageError(
            "BACKUP is empty: name the backup's image (.norixraw) or its manifest (.json).");
    }
    const Console& console = environment.console;
    // This check comes before the cables and the backup are touched, so a script without --yes
    // stops with a usage error and nothing done.
    if (!options.yes && !console.inIsTerminal) {
        throw UsageError(
            "A restore writes every block of the radio: without a terminal to confirm it on, "
            "give --yes.");
    }
    // Unlike read, the fallback folder is passed as well, for the record of the write.
    const auto cables = cablesOf(options.ports, environment.machine.backupFolder,
                                 environment.machine.fallbackFolder);
    // The whole backup is checked before any cable is opened.
    const auto plan = std::make_shared<const NorixSerialReader::RestorePlan>(
        NorixSerialReader::planRestore(options.backup));
    // Without --yes, one answer confirms the whole restore, and the question names the first
    // cable's port.
    if (!options.yes && !confirmed(plan->backup, cables.front().port, console)) {
        *console.err << "Not restored: nothing was sent to the radio.\n";
        // Declining returns notConfirmed, and no cable has been written.
        return exitStatus(ExitCode::notConfirmed);
    }

    // Each copy of the lambda shares the one const plan, so the write on every cable sends the
    // same planned backup against that radio's own read from before the write.
    const RadioWrite write = [plan](const std::string& port, const NorixLiveReadResult& before,
                                    const LinkContext& link) {
        return NorixSerialReader::writeRestore(port, before, *plan, link);
    };
    // A nonempty restoring makes run_output call the run a restore and offer this backup in the
    // restore command shown after a failure.
    const auto prepare = [&plan](RadioRun& run) { run.restoring = plan->backup.read.backupURL; };
    // The model comes from the backup's own read, not from an option.
    return technicianPass(cables, plan->backup.read.model, write, prepare, options.json,
                          environment);
}

}  // namespace

void addRestoreCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<RestoreOptions>();
    CLI::App* command = addCommand(
        app, "restore", "Write a radio's backup back into it, power-cycle and verify",
        "Restores the radio on the cable to what one of its backups holds, byte for byte, the "
        "programming time included. BACKUP is the backup's image (.norixraw) or its manifest "
        "(.json), in any folder; both must be there, whole and unchanged. Then it goes on as "
        "program does: reads the radio and backs it up, checks that it is the radio the backup "
        "was taken from (another radio is refused and nothing is written), writes the backup's "
        "bytes with the same block writing, and saves the write for verification (in the "
        "fallback folder when the backup folder refuses the record, as program does). A ZP5Ki "
        "never lets four ranges of its memory be read: they are written as program writes "
        "them, from the captured write baseline.\n"
        "At a terminal it first shows the radio and the backup's date and writes only after "
        "you type y (--yes skips the question; without a terminal --yes is required). After "
        "the write it asks for the power cycle as program does, then verifies the radio "
        "against the backup and saves a report named \"MODEL-Restore-...-verified.json\". "
        "Without a terminal it stops after the write and prints the verify command.\n");
    command
        ->add_option("BACKUP", options->backup,
                     "The backup to restore: its image (.norixraw) or its manifest (.json)")
        ->required()
        ->option_text(" ");
    addPortOption(*command, options->ports, false);
    addJSONFlag(*command, options->json);
    command->add_flag("--yes,-y", options->yes,
                      "Restore without asking; required when standard input is not a terminal");
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return restoreRadio(*options, environment); };
    });
}

}  // namespace ferrolink::cli
