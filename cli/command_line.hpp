#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/environment.hpp"

namespace CLI {
class App;
}

namespace ferrolink::cli {

/// A command's work once the command line is parsed; returns the exit status.
using Action = std::function<int()>;

/// Adds one command to the command line: its subcommand, its options and its help. When the
/// command line chooses the command, the registration's callback sets `action`.
using CommandRegistration =
    std::function<void(CLI::App& app, Environment& environment, Action& action)>;

/// Parses `arguments` (without the program's name), runs the chosen command against
/// `environment` and returns the exit status. Help goes to standard output; a command line that
/// is not valid gets its reason on standard error and the usage status.
/// Output that could not be written turns a success into a failure (statusAfterOutput).
int run(const std::vector<std::string>& arguments, Environment& environment,
        const std::vector<CommandRegistration>& commands);

}  // namespace ferrolink::cli
