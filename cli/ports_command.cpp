/*
 * Implements the ports command, which lists the serial devices that may be programming cables.
 * listPorts filters the machine's device names through cablePorts, describes each cable when the
 * machine offers describeCable, and prints one line per cable, the path padded to a common width
 * followed by its distinguishing details, or one JSON object per cable. Registration stores the
 * listing in the caller's Action to run after parsing.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

#include "cli/commands.hpp"
#include "cli/options.hpp"
#include "cli/run_output.hpp"
#include "link/cable_details.hpp"
#include "link/cable_discovery.hpp"

namespace ferrolink::cli {

namespace {

struct PortsOptions {
    bool json = false;
};

// An empty text becomes JSON null, so scripts can tell an unknown field from a known value.
nlohmann::json textOrNull(const std::string& text) {
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

nlohmann::json cableJSON(const CableDetails& cable) {
    return {{"port", cable.path},
            {"stable_name", textOrNull(cable.stableName)},
            {"usb_vendor_id", textOrNull(cable.vendorId)},
            {"usb_product_id", textOrNull(cable.productId)},
            {"usb_serial_number", textOrNull(cable.serialNumber)}};
}

/// What tells the cable apart after its path: its stable name, "USB vendor:product" and
/// "serial ...", each when known, two spaces apart.
std::string detailsText(const CableDetails& cable) {
    std::vector<std::string> parts;
    if (!cable.stableName.empty()) {
        parts.push_back(cable.stableName);
    }
    // Either id alone is enough for this part; with only the vendor id it ends in a bare colon.
    if (!cable.vendorId.empty() || !cable.productId.empty()) {
        parts.push_back("USB " + cable.vendorId + ":" + cable.productId);
    }
    if (!cable.serialNumber.empty()) {
        parts.push_back("serial " + cable.serialNumber);
    }
    std::string text;
    // Parts are joined with two spaces and no leading or trailing separator; no known part gives
    // an empty text.
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : "  ") + part;
    }
    return text;
}

int listPorts(const PortsOptions& options, const Environment& environment) {
    const Console& console = environment.console;
    const Machine& machine = environment.machine;
    std::vector<CableDetails> cables;
    for (const RadioPort& port : cablePorts(machine.deviceNames())) {
        // Without describeCable only the path is known and every other detail stays empty.
        cables.push_back(machine.describeCable ? machine.describeCable(port)
                                               : CableDetails{port.path, {}, {}, {}, {}});
    }
    // The widest path sets the column where the details start.
    std::size_t pathWidth = 0;
    for (const CableDetails& cable : cables) {
        pathWidth = std::max(pathWidth, cable.path.size());
    }
    for (const CableDetails& cable : cables) {
        if (options.json) {
            writeJSONLine(*console.out, cableJSON(cable));
            continue;
        }
        const std::string details = detailsText(cable);
        *console.out << cable.path;
        // With paths /dev/ttyUSB0 (12 characters) and /dev/ttyACM10 (13), pathWidth is 13, so the
        // first gets 3 spaces and the second 2, and both details start in column 16; a line
        // without details gets no trailing spaces.
        if (!details.empty()) {
            *console.out << std::string(pathWidth - cable.path.size() + 2, ' ') << details;
        }
        *console.out << "\n";
    }
    // Said only in text mode and on standard error, so standard output stays empty and the status
    // is still 0.
    if (cables.empty() && !options.json) {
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
        "ttyACM, or containing \"prolific\" in any letter case; one cable per line, sorted by "
        "character code. Each line starts with the device path, followed by what tells the "
        "cable apart where the system shows it: its stable name under /dev/serial/by-id, which "
        "stays the same whichever socket it is plugged into, the adapter's USB vendor and "
        "product ids, and its serial number. With no cable it prints nothing on standard output "
        "and exits with status 0.");
    addJSONFlag(*command, options->json);
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return listPorts(*options, environment); };
    });
}

}  // namespace ferrolink::cli
