/*
 * Implements the plan command and its three actions, validate, convert and standard, on CSV and
 * JSON plan files. Registering each action parses into shared PlanOptions and, once CLI11 selects
 * it, stores a closure in the caller's Action that runs runPlan later. runPlan checks --output,
 * then hands each file to processFile, which reads it, validates or transforms it and saves it,
 * recording any failure in a FileOutcome instead of throwing. Each outcome is printed as text or
 * one JSON line, and the first nonzero status becomes the command's.
 */
#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>

#include "cli/commands.hpp"
#include "cli/failure.hpp"
#include "cli/options.hpp"
#include "cli/run_output.hpp"
#include "formats/plan_file.hpp"
#include "formats/record_file.hpp"
#include "model/company_standard.hpp"
#include "model/plan_validation.hpp"

namespace ferrolink::cli {

namespace {

namespace fs = std::filesystem;

enum class PlanAction { validate, convert, standard };

struct PlanOptions {
    PlanAction action = PlanAction::validate;
    std::vector<std::string> files;
    // Unset means no --output was given; an empty string means one was given with no path, which
    // runPlan refuses.
    std::optional<std::string> output;
    std::optional<RadioModel> model;
    bool json = false;
};

/// What became of one file.
struct FileOutcome {
    // The file as named on the command line.
    fs::path file;
    std::vector<std::string> issues;
    // Stays empty for validate and when the plan could not be read.
    fs::path output;
    /// "Could not open plan" or "Could not save", and why.
    std::optional<std::string> failedAction;
    // Set together with failedAction; when set, it decides the exit status whatever the issues.
    std::optional<Failure> failure;

    // Issues arise only for validate, so a file read without failure gives 9 when it has any and 0
    // otherwise.
    int exitStatus() const {
        if (failure) {
            return cli::exitStatus(failure->code);
        }
        return issues.empty() ? 0 : cli::exitStatus(ExitCode::planIssues);
    }
};

std::string resultName(const FileOutcome& outcome, PlanAction action) {
    if (outcome.failure) {
        return "failed";
    }
    if (action != PlanAction::validate) {
        return "saved";
    }
    return outcome.issues.empty() ? "valid" : "issues";
}

FileOutcome processFile(const fs::path& file, const PlanOptions& options,
                        const Environment& environment) {
    FileOutcome outcome;
    outcome.file = file;
    PlanFile::Contents plan;
    // Any exception from reading, of any type, is caught and mapped by failureOf, so one bad file
    // does not stop the others.
    try {
        plan = PlanFile::read(file);
    } catch (...) {
        outcome.failedAction = "Could not open plan";
        outcome.failure = failureOf(std::current_exception());
        return outcome;
    }
    // Validate only collects issues and never writes.
    if (options.action == PlanAction::validate) {
        outcome.issues = validationIssues(plan.channels);
        return outcome;
    }
    if (options.action == PlanAction::standard) {
        // Standard replaces the channels before saving, so the saved plan holds the standardised
        // channels.
        plan.channels = CompanyStandard::applying(plan.channels);
    }
    // Without --output, convert saves at PlanFile::convertedPath and standard overwrites the file
    // itself.
    if (options.output) {
        outcome.output = *options.output;
    } else {
        outcome.output =
            options.action == PlanAction::convert ? PlanFile::convertedPath(file) : file;
    }
    // The model is --model, else the plan's own, else ZP5K: a JSON plan naming none with no
    // --model is saved as ZP5K.
    const RadioModel model = options.model.value_or(plan.model.value_or(RadioModel::zp5k));
    try {
        // The format follows the output path, not the input's, so a JSON plan saved with --output
        // x.csv becomes CSV.
        writeFileAtomically(outcome.output,
                            PlanFile::text(PlanFile::formatOf(outcome.output), plan.channels, model,
                                           environment.machine.clock->wallTime()));
    } catch (...) {
        // The output path stays set, so the message and the JSON name the file that could not be
        // written.
        outcome.failedAction = "Could not save";
        outcome.failure = failureOf(std::current_exception());
    }
    return outcome;
}

std::string outcomeText(const FileOutcome& outcome, PlanAction action) {
    const std::string head = outcome.file.string() + ": ";
    if (outcome.failure) {
        // A save failure names the output path, an open failure the input, for example "out.csv:
        // Could not save: " and the reason.
        const fs::path& concerned =
            *outcome.failedAction == "Could not save" ? outcome.output : outcome.file;
        return concerned.string() + ": " + *outcome.failedAction + ": " + outcome.failure->text +
               "\n";
    }
    switch (action) {
        case PlanAction::validate: {
            if (outcome.issues.empty()) {
                return head + "no validation issues.\n";
            }
            // The count picks singular or plural: 1 gives "1 validation issue:", 3 give "3
            // validation issues:", each issue then on its own indented line.
            std::string text =
                head + std::to_string(outcome.issues.size()) +
                (outcome.issues.size() == 1 ? " validation issue:\n" : " validation issues:\n");
            for (const std::string& issue : outcome.issues) {
                text += "  " + issue + "\n";
            }
            return text;
        }
        case PlanAction::convert:
            return head + "saved the normalized 32-channel plan as " + outcome.output.string() +
                   ".\n";
        case PlanAction::standard:
            return head +
                   "applied the corrected frequency positions to D1-D16 and A1-A16 and saved the "
                   "plan as " +
                   outcome.output.string() + ".\n";
    }
    // Reached only for an action value outside the enumerators, since every case returns.
    return {};
}

nlohmann::json outcomeJSON(const FileOutcome& outcome, PlanAction action) {
    nlohmann::json object = {{"file", outcome.file.string()},
                             {"result", resultName(outcome, action)}};
    // Issues are reported only for a validate that read its file; output appears only once a save
    // was attempted.
    if (action == PlanAction::validate && !outcome.failure) {
        object["issues"] = outcome.issues;
    }
    if (!outcome.output.empty()) {
        object["output"] = outcome.output.string();
    }
    if (outcome.failure) {
        // The same action and reason the text form prints, with the status this file alone would
        // give.
        object["error"] = *outcome.failedAction + ": " + outcome.failure->text;
        object["exit_code"] = outcome.exitStatus();
    }
    return object;
}

int runPlan(const PlanOptions& options, const Environment& environment) {
    // Checked before any file is touched, so a bad --output leaves every file as it was.
    if (options.output && options.output->empty()) {
        throw UsageError("--output is empty: name the file to save to.");
    }
    // With several files one output path would be overwritten by each, so --output requires
    // exactly one.
    if (options.output && options.files.size() != 1) {
        throw UsageError("--output takes one plan file, not " +
                         std::to_string(options.files.size()) + ".");
    }
    const Console& console = environment.console;
    int status = 0;
    for (const std::string& file : options.files) {
        const FileOutcome outcome = processFile(file, options, environment);
        if (options.json) {
            writeJSONLine(*console.out, outcomeJSON(outcome, options.action));
        } else {
            (outcome.failure ? *console.err : *console.out)
                << outcomeText(outcome, options.action) << std::flush;
        }
        // Only the first nonzero status is kept: files giving 0, 9 and 8 in that order make the
        // command exit with 9.
        if (status == 0) {
            status = outcome.exitStatus();
        }
    }
    return status;
}

/// What every plan action's help ends with.
const char* const planFilesHelp =
    "\nA FILE whose name ends in .csv (any letter case) is a CSV plan; any other is a JSON plan "
    "(.ferrolink.json). Files are read as the window's Open does and saved as its Save and "
    "Export do: a new file replaces the old one only once it is complete, so a failure leaves "
    "any earlier file as it was. Each FILE is done on its own; a failure with one leaves the "
    "others done.";

// The options live in a shared_ptr because the option functions and both closures capture it and
// outlive this call; environment and action are captured by reference and must outlive parsing and
// the run.
void addPlanAction(CLI::App& plan, PlanAction planAction, const char* name, const char* summary,
                   const std::string& details, Environment& environment, Action& action) {
    auto options = std::make_shared<PlanOptions>();
    options->action = planAction;
    CLI::App* command = addCommand(plan, name, summary, details + planFilesHelp);
    command->add_option("FILE", options->files, "Plan files, .csv or JSON")
        ->required()
        ->option_text(" ");
    if (planAction != PlanAction::validate) {
        command
            ->add_option_function<std::string>(
                "-o,--output", [options](const std::string& path) { options->output = path; },
                "Save to PATH instead (one FILE only): CSV when it ends in .csv")
            ->option_text("PATH");
        addModelOption(*command, options->model,
                       "The model a JSON plan names (default: the plan's own, or ZP5K)");
    }
    addJSONFlag(*command, options->json);
    // CLI11 runs this only when this action is chosen; it stores the work in action instead of
    // doing it during parsing.
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return runPlan(*options, environment); };
    });
}

}  // namespace

void addPlanCommand(CLI::App& app, Environment& environment, Action& action) {
    CLI::App* plan = addCommand(
        app, "plan", "Check, convert and standardise plan files",
        std::string("Works on 32-channel plan files, CSV or JSON, with one of the actions "
                    "validate, convert and standard (see ferrolink-cli plan ACTION --help).") +
            planFilesHelp);
    // Exactly one action must follow plan.
    plan->require_subcommand(1);
    addPlanAction(*plan, PlanAction::validate, "validate", "Print each plan's validation issues",
                  "Prints the validation issues of each plan, as the window's table shows them: "
                  "frequencies outside 400-500 MHz, empty names, names longer than 31 characters "
                  "or not ASCII. The exit status is 9 when a plan has any.",
                  environment, action);
    addPlanAction(*plan, PlanAction::convert, "convert", "Save each plan in the other format",
                  "Saves each plan beside it in the other format: X.csv as X.ferrolink.json and "
                  "X.ferrolink.json (or X.json) as X.csv, replacing a file of that name. The "
                  "plan is normalised to the 32 channels on the way, as the window does.",
                  environment, action);
    addPlanAction(*plan, PlanAction::standard, "standard",
                  "Apply the company standard to each plan",
                  "Applies the company 16-channel standard to each plan, as the window's Apply "
                  "Company 1-16 does (the frequencies of D1-D16 and A1-A16, 67.0 Hz CTCSS on "
                  "every analog channel), and saves it in place.",
                  environment, action);
}

}  // namespace ferrolink::cli
