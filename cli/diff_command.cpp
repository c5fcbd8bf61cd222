/*
 * Implements the diff command, which compares two files or shows what one recorded write changed.
 * runDiff chooses the two sides. With one file, the file name must mark it as a program report or
 * a pending-verification record, and the write record read from it supplies the backup taken
 * before the write and the target that was written. With two files, each is loaded on its own.
 * compareInputs then builds the RadioDiff, which diff_output renders as text or as one JSON
 * object. Errors in reading or loading propagate as exceptions, while differences do not affect
 * the exit status.
 */
#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/commands.hpp"
#include "cli/diff_output.hpp"
#include "cli/failure.hpp"
#include "cli/options.hpp"
#include "cli/run_output.hpp"
#include "records/compared_input.hpp"
#include "records/radio_diff.hpp"
#include "records/record_names.hpp"
#include "records/write_record.hpp"

namespace ferrolink::cli {

namespace {

namespace fs = std::filesystem;

// The files come from a positional option that the parser requires at least once but does not cap,
// so runDiff checks the count.
struct DiffOptions {
    std::vector<std::string> files;
    bool json = false;
};

int runDiff(const DiffOptions& options, const Environment& environment) {
    // Three files, for example, give the usage error "diff compares two files, not 3."
    if (options.files.size() > 2) {
        throw UsageError("diff compares two files, not " + std::to_string(options.files.size()) +
                         ".");
    }
    DiffSides sides;
    if (options.files.size() == 1) {
        const fs::path record = options.files.front();
        // Only the file name is checked, before anything is opened: a name of another kind, or one
        // that fits no record naming, is refused with a usage error.
        const auto name = records::classifyRecordFileName(record.filename().string());
        if (!name || (name->kind != records::RecordFileKind::report &&
                      name->kind != records::RecordFileKind::pendingRecord)) {
            throw UsageError(
                "diff with one FILE shows what a write changed: give a program "
                "report (…-verified.json) or a pending-verification record "
                "(…-pending.json), or give two files to compare.");
        }
        const records::WriteRecord write = records::readWriteRecord(record);
        // loadWriteSides gives the two sides named by the record: before is the backup read before
        // the write, after is the target it wrote.
        std::tie(sides.before, sides.after) = records::loadWriteSides(write);
        // The record is set only on this branch, so the "Write:" line and the JSON "report" key
        // appear only when one file was given.
        sides.record = record;
    } else {
        sides.before = records::loadComparedInput(options.files[0]);
        sides.after = records::loadComparedInput(options.files[1]);
    }
    // The diff is computed the same way for both branches; only the source of the sides differs.
    const records::RadioDiff diff = records::compareInputs(sides.before, sides.after);
    const Console& console = environment.console;
    if (options.json) {
        writeJSONLine(*console.out, diffJSON(sides, diff));
    } else {
        *console.out << diffText(sides, diff) << std::flush;
    }
    // Success whether the files differ or not; the text or JSON says whether they are identical.
    return exitStatus(ExitCode::success);
}

}  // namespace

void addDiffCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<DiffOptions>();
    CLI::App* command = addCommand(
        app, "diff", "Show what differs between two radio images or plans, or what a write changed",
        "Compares two files channel by channel. Each FILE is a backup (its manifest .json or its "
        "image .norixraw), a pending-verification record or a program report (the target it "
        "records as written, or its -target.norixraw), or a plan file (.csv, or JSON). Prints one "
        "line per channel field that differs, in slot order (slot, channel name, field, the "
        "value in the first FILE \u2192 the value in the second), then the channels added or "
        "removed, then, when both are radio images, the runs of written configuration bytes "
        "that differ as the verification after a write compares them, each with its byte "
        "count, and last a summary line.\n"
        "Names, frequencies, modes and tones are compared; the tones of digital slots only "
        "between two images, and colour code, time slot, contact, power and scan, which an "
        "image does not hold, only between two plans. Images of a ZP5K and a ZP5Ki are not "
        "compared.\n"
        "A backup or target whose record holds its SHA-256 is compared even when some of its "
        "channel records cannot be found, as in a radio that a write stopped part-way left: a line "
        "after the two files names those slots, which are not compared.\n"
        "With one FILE, a program report or a pending-verification record, shows what that write "
        "changed on the radio: the backup read before it against the target it wrote.\n"
        "The exit status is 0 whether the files differ or not; a file that cannot be read is 7, "
        "one that is not a valid image, record or plan 8, two models 2.");
    // Collects every positional FILE into the vector; required() refuses a command line with none.
    command->add_option("FILE", options->files, "Two files to compare, or one report")
        ->required()
        ->option_text(" ");
    addJSONFlag(*command, options->json);
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return runDiff(*options, environment); };
    });
}

}  // namespace ferrolink::cli
