/*
 * Registers the "records" subcommand, which builds a fleet ledger from record folders and prints
 * it as a table, as JSON lines or as CSV. listRecords checks --since and uses the machine's backup
 * folder when no folder is given. It builds the ledger and, with --check, compares image digests
 * while a progress line on standard error shows how far it has got. Then it writes the chosen
 * format. The exit status is success only when the ledger lists no problems.
 */
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/commands.hpp"
#include "cli/failure.hpp"
#include "cli/options.hpp"
#include "cli/records_output.hpp"
#include "cli/run_output.hpp"
#include "records/digest_check.hpp"
#include "records/ledger_building.hpp"
#include "records/ledger_rows.hpp"

namespace ferrolink::cli {

namespace {

struct RecordsOptions {
    std::vector<std::string> folders;
    bool check = false;
    std::string since;
    bool json = false;
    bool csv = false;
};

/// Draws the check's progress in place on the terminal, and clears it when done.
class CheckProgressDisplay {
public:
    // The display draws only when standard error is a terminal. Otherwise draw does nothing and
    // the destructor has nothing to clear.
    explicit CheckProgressDisplay(const Console& console)
        : terminal_(*console.err), enabled_(console.errIsTerminal) {}
    // A carriage return followed by the ANSI erase-to-end-of-line sequence removes the last
    // progress line, so the output written after the check starts on a clean line. This happens
    // only if something was drawn.
    ~CheckProgressDisplay() {
        if (drawn_) {
            terminal_ << "\r\033[K" << std::flush;
        }
    }
    // Not copyable, so a single object owns the line it draws and clears it once.
    CheckProgressDisplay(const CheckProgressDisplay&) = delete;
    CheckProgressDisplay& operator=(const CheckProgressDisplay&) = delete;

    // Each call returns to the start of the line and erases it, so every new progress line
    // replaces the one before it instead of adding a line.
    void draw(const records::CheckProgress& progress) {
        if (enabled_) {
            terminal_ << "\r\033[K" << checkProgressLine(progress) << std::flush;
            drawn_ = true;
        }
    }

private:
    std::ostream& terminal_;
    bool enabled_;
    bool drawn_ = false;
};

int listRecords(const RecordsOptions& options, const Environment& environment) {
    records::LedgerOptions ledgerOptions;
    // An empty --since means no filter. Text that parseSince cannot read leaves an empty optional,
    // and that is reported as a usage error before any folder is read.
    if (!options.since.empty()) {
        ledgerOptions.since = records::parseSince(options.since);
        if (!ledgerOptions.since) {
            throw UsageError("--since: " + options.since +
                             " is not a date (2026-12-13) or a date and time "
                             "(2026-12-13T08:00:00Z) between the years 1678 and 2261");
        }
    }
    std::vector<std::filesystem::path> folders(options.folders.begin(), options.folders.end());
    // With no folder named on the command line, the machine's backup folder is the only folder
    // read.
    if (folders.empty()) {
        folders.push_back(environment.machine.backupFolder);
    }
    records::FleetLedger ledger = records::buildFleetLedger(folders, ledgerOptions);
    if (options.check) {
        // The display lives only in this block, so its destructor clears the progress line before
        // the table, JSON or CSV below is written.
        CheckProgressDisplay display(environment.console);
        records::checkDigests(
            ledger, [&](const records::CheckProgress& progress) { display.draw(progress); });
    }

    const Console& console = environment.console;
    if (options.json) {
        // One compact object per line: radios first, then problems, in the order ledgerJSON
        // returns them.
        for (const nlohmann::json& object : ledgerJSON(ledger)) {
            writeJSONLine(*console.out, object);
        }
    } else if (options.csv) {
        *console.out << ledgerCSV(ledger) << std::flush;
        *console.err << ledgerFindings(ledger);
    } else {
        *console.out << ledgerTable(ledger, static_cast<std::size_t>(console.width)) << std::flush;
    }
    // Every listed problem, a digest mismatch included, turns the status into the file error, even
    // though the output itself was written.
    return exitStatus(ledger.problems.empty() ? ExitCode::success : ExitCode::file);
}

}  // namespace

void addRecordsCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<RecordsOptions>();
    CLI::App* command = addCommand(
        app, "records", "The fleet's records: which radios are verified, and are the files whole",
        "Reads every backup manifest, pending-verification record and program report in the "
        "folders (the backup folder when none is given) and in their subfolders one level down, "
        "where several cables put their files, and shows one row per radio, known by its exact "
        "identity, with the serial number read from it: its model and firmware, its last read, its "
        "last write, when "
        "that write was verified, and the report of that verification; a radio whose last write "
        "was a restore has a line under its row naming the backup written back. A summary line "
        "follows: "
        "how many radios are verified, which were written and not verified, how many were only "
        "read, and how many files are damaged. A file that cannot be read as a record, a raw "
        "image without its manifest (an unfinished backup), a target copy without its record, a "
        "record without its image and a record file that can be written to are listed as "
        "damaged files; the rest of the folder is still read.\n"
        "--check also reads every backup image and target copy whose SHA-256 a record holds, "
        "on all of the machine's cores, and lists each one that differs with both digests, and at "
        "once each one that is not 130,000 bytes long; a "
        "terminal shows how many files and bytes are done.\n"
        "The exit status is 0 when every file is whole, and 7 when any is damaged.");
    command->add_option("folders", options->folders, "Record folders (default: the backup folder)")
        ->option_text("FOLDER...");
    command->add_flag("--check", options->check,
                      "Compare every image's SHA-256 with the one its record holds");
    command
        ->add_option("--since", options->since,
                     "Only radios with a record from DATE on (a local date 2026-12-13, or an "
                     "ISO 8601 date and time)")
        ->option_text("DATE");
    auto* json = command->add_flag("--json", options->json,
                                   "One JSON object per radio, then one per damaged file, for "
                                   "scripts");
    auto* csv = command->add_flag("--csv", options->csv,
                                  "CSV with one row per radio, for a spreadsheet; damaged files "
                                  "and the summary go to standard error");
    // With --json and --csv excluding each other, giving both is a parse error, and giving neither
    // prints the table.
    json->excludes(csv);
    // As with the other commands, the callback only stores the action, and listRecords runs after
    // parsing is complete.
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return listRecords(*options, environment); };
    });
}

}  // namespace ferrolink::cli
