// ferrolink-cli: the command-line front for fleets and scripts.

#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/demo_command.hpp"
#include "cli/environment.hpp"
#include "cli/standard_streams.hpp"

int main(int argc, char** argv) {
    using namespace ferrolink::cli;
    // Runs first, before the environment binds the standard streams.
    holdClosedStandardDescriptors();
    // With argc 0 there is no argv[0], so the default name is used.
    Environment environment = systemEnvironment(argc > 0 ? argv[0] : "ferrolink-cli");
    std::vector<CommandRegistration> commands = machineCommands();
    commands.push_back(addDemoCommand);
    // Skips argv[0] when present, so the arguments hold only what follows the program name; with
    // argc 0 the range is empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return run(arguments, environment, commands);
}
