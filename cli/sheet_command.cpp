/*
 * Registers the sheet subcommand, which turns program reports into one PDF of radio sheets. The
 * parse callback only stores an action over shared options, so nothing runs until that action is
 * called. runSheet builds every sheet first, saves them all in one call, and then reports the
 * count on standard output.
 */
#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/commands.hpp"
#include "cli/failure.hpp"
#include "cli/options.hpp"
#include "records/radio_sheet.hpp"
#include "sheet/gui_session.hpp"
#include "sheet/radio_sheet_pdf.hpp"

namespace ferrolink::cli {

namespace {

struct SheetOptions {
    std::vector<std::string> reports;
    std::string output;
};

int runSheet(const SheetOptions& options, const Environment& environment) {
    // Checked before any report is read, so an empty name fails as a usage error and nothing is
    // opened.
    if (options.output.empty()) {
        throw UsageError("--output is empty: name the PDF file to save the sheet as.");
    }
    std::vector<records::RadioSheet> sheets;
    // All sheets are built before the save, so an exception from any report leaves nothing saved.
    for (const std::string& report : options.reports) {
        sheets.push_back(records::radioSheetOf(report));
    }
    // The session is held for the whole of saveRadioSheets and released when runSheet returns.
    const sheet::GuiSession gui;
    // The message then depends on the count: with 3 sheets it reads "Saved the radio sheets of 3
    // radios as FILE."; with one, "Saved the radio sheet as FILE."
    sheet::saveRadioSheets(sheets, options.output);
    *environment.console.out << "Saved the radio sheet"
                             << (sheets.size() == 1
                                     ? ""
                                     : "s of " + std::to_string(sheets.size()) + " radios")
                             << " as " << options.output << ".\n"
                             << std::flush;
    return exitStatus(ExitCode::success);
}

}  // namespace

void addSheetCommand(CLI::App& app, Environment& environment, Action& action) {
    // Shared, so the options outlive this function and stay reachable from both the callback and
    // the stored action.
    auto options = std::make_shared<SheetOptions>();
    CLI::App* command = addCommand(
        app, "sheet", "Save the radio sheet of verified writes as a PDF for the customer",
        "Makes one PDF document of the program reports given, one A4 page per radio and a second "
        "only when its changes need one: the radio's model, identity, serial number and "
        "firmware; when it was written and verified and the verification's result; the 32 "
        "channels as written; what the write changed from the backup made before it (as diff "
        "REPORT shows it); the SHA-256 of the backup, the target and the read-back; and the "
        "program's name and version. The text in the PDF can be selected and searched.\n"
        "Every file a report names is read, and each must still hold what its record took the "
        "SHA-256 of. Nothing is saved unless every report can be used; a PDF already at FILE is "
        "replaced only once the new one is complete. No display is needed.");
    command->add_option("REPORT", options->reports, "Program reports (…-verified.json)")
        ->required()
        ->option_text(" ");
    command->add_option("-o,--output", options->output, "The PDF file to save")
        ->required()
        ->option_text("FILE");
    // Runs after parsing and only sets action; the work happens when the caller invokes it.
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return runSheet(*options, environment); };
    });
}

}  // namespace ferrolink::cli
