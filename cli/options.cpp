/*
 * Registers the options several commands share on CLI11 subcommands, with their validators and
 * help text. Model names and Channel Announce values are accepted in any letter case: a transform
 * validator rewrites the input to its canonical spelling before the option's function sees it, so
 * the functions can assume a known value. addCommand gives every command a footer of its wrapped
 * details followed by the exit-status table.
 */
#include "cli/options.hpp"

#include <CLI/CLI.hpp>

#include "cli/failure.hpp"
#include "cli/text_wrap.hpp"

namespace ferrolink::cli {

namespace {

// Folds only ASCII A-Z and leaves every other byte as it is, so the comparison does not depend on
// the locale.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

/// Accepts a model's name in any letter case and passes it on as written in files.
CLI::Validator modelName() {
    return CLI::Validator(
        [](std::string& input) -> std::string {
            for (const RadioModel model : allRadioModels) {
                // On a match the input is replaced by the model's raw value, and the empty string
                // returned tells CLI11 the value is valid; any other returned text is the error
                // shown.
                if (lowerCase(input) == lowerCase(std::string(rawValue(model)))) {
                    input = std::string(rawValue(model));
                    return {};
                }
            }
            return input + " is not a radio model; choose ZP5K or ZP5Ki";
        },
        "");
}

}  // namespace

const char* const severalCablesHelp =
    "Several cables: give --port once per cable, and every radio is done at once, one radio per "
    "cable, each with its own progress line; a failure stops only its own radio. Each cable's "
    "files then go to a subfolder of the backup folder named after its device: its path below /dev "
    "with \"-\" for \"/\", such as \"ttyUSB0\" for /dev/ttyUSB0 or \"serial-by-id-...\" for "
    "/dev/serial/by-id/..., so radios done in the same second never compete for a file name. With "
    "one "
    "cable the files go to the backup folder itself, beside the window's, as if the window had "
    "made them.";

CLI::App* addCommand(CLI::App& parent, const std::string& name, const std::string& summary,
                     const std::string& details) {
    CLI::App* command = parent.add_subcommand(name, summary);
    // The details are wrapped on their own and the exit-status table appended after a blank line.
    command->footer(wrapped(details) + "\n" + exitCodeHelp());
    return command;
}

void addModelOption(CLI::App& command, RadioModel& model, bool required, const std::string& help) {
    // The function dereferences radioModelFromRaw's result unchecked, relying on the modelName
    // transform having already replaced the input with a known raw value; `model` is captured by
    // reference and must outlive parsing.
    auto* option =
        command
            .add_option_function<std::string>(
                "-m,--model",
                [&model](const std::string& name) { model = *radioModelFromRaw(name); }, help)
            ->transform(modelName())
            ->option_text("ZP5K|ZP5Ki");
    // When not required and absent, `model` keeps whatever value the caller gave it.
    if (required) {
        option->required();
    }
}

// Stores radioModelFromRaw's optional result as it is; without the option, `model` stays unset.
void addModelOption(CLI::App& command, std::optional<RadioModel>& model, const std::string& help) {
    command
        .add_option_function<std::string>(
            "-m,--model", [&model](const std::string& name) { model = radioModelFromRaw(name); },
            help)
        ->transform(modelName())
        ->option_text("ZP5K|ZP5Ki");
}

void addPortOption(CLI::App& command, std::vector<std::string>& ports, bool several) {
    // Each --port takes a single path, so more cables need more --port options, and every path is
    // appended to `ports`.
    if (several) {
        command
            .add_option("-p,--port", ports,
                        "A programming cable's device, e.g. /dev/ttyUSB0; once per cable")
            ->required()
            ->option_text("PATH")
            ->allow_extra_args(false);
    } else {
        // The function receives every value given, so a repeated --port is caught here; two paths
        // give "<command name> takes one --port, not 2." as a validation error.
        command
            .add_option_function<std::vector<std::string>>(
                "-p,--port",
                [&ports, &command](const std::vector<std::string>& values) {
                    if (values.size() > 1) {
                        throw CLI::ValidationError(command.get_name() + " takes one --port, not " +
                                                   std::to_string(values.size()) + ".");
                    }
                    ports = values;
                },
                "The programming cable's device")
            ->required()
            ->option_text("PATH");
    }
}

void addJSONFlag(CLI::App& command, bool& json) {
    command.add_flag("--json", json, "One JSON object per line on standard output, for scripts");
}

void addChannelAnnounceOption(CLI::App& command, ChannelAnnounceMode& mode) {
    command
        .add_option_function<std::string>(
            "--channel-announce",
            [&mode](const std::string& value) {
                // Anything but "on" sets off; the transform has already lowered the value and
                // refused all else, so "ON" arrives as "on".
                mode = value == "on" ? ChannelAnnounceMode::on : ChannelAnnounceMode::off;
            },
            "Channel Announce on or off (default: off)")
        ->transform(CLI::Validator(
            [](std::string& input) -> std::string {
                // Lowering happens in place, so the option function receives the lowered text.
                input = lowerCase(input);
                return input == "on" || input == "off" ? std::string()
                                                       : input + " is neither on nor off";
            },
            ""))
        ->option_text("on|off");
}

}  // namespace ferrolink::cli
