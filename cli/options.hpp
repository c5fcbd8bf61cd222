#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/channel.hpp"
#include "model/radio_model.hpp"

namespace CLI {
class App;
}

namespace ferrolink::cli {

/// A command of `parent`: `summary` is its line in the list of commands and heads its help;
/// `details` (wrapped to the terminal's usual 80 columns) and the exit statuses end its help.
CLI::App* addCommand(CLI::App& parent, const std::string& name, const std::string& summary,
                     const std::string& details);

/// The options several commands share, each registered on the command that takes it.

/// --model ZP5K|ZP5Ki (any letter case).
void addModelOption(CLI::App& command, RadioModel& model, bool required, const std::string& help);
/// The same, optional, with no default.
void addModelOption(CLI::App& command, std::optional<RadioModel>& model, const std::string& help);
/// --port PATH, once per cable when `several`; otherwise exactly once, a second one being a usage
/// error that names the command.
void addPortOption(CLI::App& command, std::vector<std::string>& ports, bool several);
/// --json: one JSON object per radio (or file) on standard output.
void addJSONFlag(CLI::App& command, bool& json);
/// --channel-announce on|off.
void addChannelAnnounceOption(CLI::App& command, ChannelAnnounceMode& mode);

/// What --port says in the help of the commands that take several cables.
extern const char* const severalCablesHelp;

}  // namespace ferrolink::cli
