/*
 * Parses the command line and runs the command it names. Each CommandRegistration adds its
 * subcommand to one CLI11 app and may fill in the shared Action. Unknown command names are
 * rejected before CLI11 sees them. Help and version requests are printed by CLI11, and other parse
 * errors and exceptions from the action become a message and an exit status through failureOf. run
 * passes the resulting status to statusAfterOutput together with the console.
 */
#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/failure.hpp"
#include "cli/standard_streams.hpp"
#include "cli/text_wrap.hpp"
#include "link/backup.hpp"

namespace ferrolink::cli {

namespace {

int runCommand(const std::vector<std::string>& arguments, Environment& environment,
               const std::vector<CommandRegistration>& commands) {
    const Console& console = environment.console;
    CLI::App app(
        "Reads, programs and verifies ZP5K and ZP5Ki radios, several cables at once, and "
        "works on plan files.",
        "ferrolink-cli");
    app.set_version_flag("--version", std::string(NorixSerialReader::backupManifestVersion));
    // Exactly one command must be given, so a bare "ferrolink-cli" is a parse error.
    app.require_subcommand(1);
    app.footer(wrapped("Backups, pending writes and program reports go to \"$HOME/Documents/Norix "
                       "Radio Backups\", where the window keeps its own; they are read-only and "
                       "never replaced. See ferrolink-cli COMMAND --help, and man ferrolink-cli.") +
               "\n" + exitCodeHelp());
    Action action;
    for (const CommandRegistration& command : commands) {
        command(app, environment, action);
    }

    // CLI11 would call an unknown command a missing one.
    const auto known = app.get_subcommands([&](CLI::App* command) {
        return !arguments.empty() && command->check_name(arguments.front());
    });
    // Arguments starting with "-", such as --help or --version, are left for CLI11 to handle.
    if (!arguments.empty() && !arguments.front().starts_with("-") && known.empty()) {
        *console.err << arguments.front()
                     << " is not a command of ferrolink-cli.\nRun with --help for more "
                        "information.\n";
        return exitStatus(ExitCode::usage);
    }

    // CLI11 takes the first element of argv as the program name, so the real arguments start after
    // it.
    std::vector<const char*> argv{environment.programName.c_str()};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        // A ParseError with exit code 0 means help or version was requested; app.exit prints it
        // and returns 0.
        if (error.get_exit_code() == 0) {
            return app.exit(error, *console.out, *console.err);
        }
        const Failure failure = failureOf(std::current_exception());
        *console.err << failure.text << "\nRun with --help for more information.\n";
        return exitStatus(failure.code);
    }
    try {
        // If no registration set the action, the run ends with the usage status.
        return action ? action() : exitStatus(ExitCode::usage);
    } catch (...) {
        const Failure failure = failureOf(std::current_exception());
        *console.err << failure.text << "\n";
        return exitStatus(failure.code);
    }
}

}  // namespace

int run(const std::vector<std::string>& arguments, Environment& environment,
        const std::vector<CommandRegistration>& commands) {
    return statusAfterOutput(runCommand(arguments, environment, commands), environment.console);
}

}  // namespace ferrolink::cli
