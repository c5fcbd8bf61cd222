#pragma once

#include "cli/command_line.hpp"

namespace ferrolink::cli {

/// demo: a whole pass over a simulated radio. The one command that needs the simulator; it lives
/// apart so that the others never depend on it.
void addDemoCommand(CLI::App& app, Environment& environment, Action& action);

}  // namespace ferrolink::cli
