#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/commands.hpp"
#include "cli/options.hpp"
#include "cli/run_output.hpp"
#include "link/cable_discovery.hpp"

namespace ferrolink::cli {

namespace {

struct PortsOptions {
    bool json = false;
};

int listPorts(const PortsOptions& options, const Environment& environment) {
    const Console& console = environment.console;
    const auto ports = cablePorts(environment.machine.deviceNames());
    for (const RadioPort& port : ports) {
        if (options.json) {
            writeJSONLine(*console.out, {{"port", port.path}});
        } else {
            *console.out << port.path << "\n";
        }
    }
    if (ports.empty() && !options.json) {
        *console.err << "No programming cable found. Connect one powered-on radio with its "
                        "cable, then list the cables again.\n";
    }
    console.out->flush();
    return 0;
}

}  // namespace

void addPortsCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<PortsOptions>();
    CLI::App* command = addCommand(
        app, "ports", "List the programming cables",
        "Lists the serial devices in /dev that can be programming cables, as the window "
        "offers them: names beginning cu.usbserial, cu.usbmodem, cu.SLAB, cu.wchusb, ttyUSB or "
        "ttyACM, or containing \"prolific\" in any letter case; one path per line, sorted by "
        "character code. With no cable it prints nothing on standard output and exits with "
        "status 0.");
    addJSONFlag(*command, options->json);
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return listPorts(*options, environment); };
    });
}

}  // namespace ferrolink::cli
