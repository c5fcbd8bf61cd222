/*
 * Implements the doctor command, which checks programming cables and optionally the radio behind
 * them. examine decides which ports to check. Ports given with --port are checked and their radio
 * is asked; otherwise every cable found among the machine's device names is checked without asking
 * a radio. Every port is examined against the same DoctorSystem, and the report is written as a
 * JSON line or as wrapped text, flushed per cable. The exit status comes from the verdict of the
 * first cable that did not pass.
 */
#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/commands.hpp"
#include "cli/failure.hpp"
#include "cli/options.hpp"
#include "cli/run_output.hpp"
#include "cli/text_wrap.hpp"
#include "doctor/cable_doctor.hpp"
#include "link/cable_discovery.hpp"

namespace ferrolink::cli {

namespace {

struct DoctorOptions {
    std::vector<std::string> ports;
    bool json = false;
};

// A check without advice gets a JSON null rather than an empty string.
nlohmann::json reportJSON(const doctor::CableReport& report) {
    nlohmann::json checks = nlohmann::json::array();
    for (const doctor::CableCheck& check : report.checks) {
        checks.push_back({{"name", check.name},
                          {"result", doctor::findingName(check.finding)},
                          {"text", check.text},
                          {"advice", check.advice.empty() ? nlohmann::json(nullptr)
                                                          : nlohmann::json(check.advice)}});
    }
    return {{"port", report.port},
            {"result", doctor::findingName(report.verdict())},
            {"checks", checks}};
}

/// The report as the terminal shows it: each check's line, and its advice below it, wrapped to
/// the terminal's width with their indents kept.
void printReport(std::ostream& out, const doctor::CableReport& report, const Console& console) {
    // Plain ASCII marks are used when the locale is not UTF-8, so the terminal never shows bytes
    // it cannot draw.
    const doctor::Marks marks = console.checkMarks ? doctor::Marks{} : doctor::Marks::ascii();
    // At least 40 columns, less one: a width of 30 gives 39, and 100 gives 99.
    const std::size_t width = static_cast<std::size_t>(std::max(console.width, 40) - 1);
    out << report.port << "\n";
    for (const doctor::CableCheck& check : report.checks) {
        const bool passed = check.finding == doctor::Finding::passed;
        const std::string_view mark = passed ? marks.passed : marks.failed;
        // The mark takes one column on the terminal however many bytes it has: the line is
        // wrapped with a stand-in of its width, which the mark then replaces.
        const std::size_t markColumns = console.checkMarks ? 1 : mark.size();
        std::string lines = wrapped("  " + std::string(markColumns, '*') + " " + check.text, width,
                                    3 + markColumns);
        // Column 2 is just after the two-space indent that starts the line.
        lines.replace(2, markColumns, mark);
        out << lines;
        if (!passed && !check.advice.empty()) {
            // Advice is indented two columns past the check's text and wraps at the same indent.
            out << wrapped(std::string(5 + markColumns, ' ') + check.advice, width,
                           5 + markColumns);
        }
    }
}

int examine(const DoctorOptions& options, const Environment& environment) {
    const Console& console = environment.console;
    const Machine& machine = environment.machine;
    std::vector<std::string> ports = options.ports;
    // Decided before the list is filled, so cables found automatically never have their radio
    // asked.
    const bool askRadio = !ports.empty();
    if (ports.empty()) {
        for (const RadioPort& port : cablePorts(machine.deviceNames())) {
            ports.push_back(port.path);
        }
    }
    // With no cable given or found, only this message is written and the status is the cable
    // failure.
    if (ports.empty()) {
        *console.err << wrapped(
            "No programming cable found. Plug the cable in and check again; if it vanishes as "
            "soon as it is plugged in, check it by name with --port while it is there, or look "
            "for a Braille display service (sudo apt-get remove brltty if none is used).");
        return exitStatus(ExitCode::cable);
    }
    // The machine may supply its own system view; otherwise the current one is read once and used
    // for every cable.
    const doctor::DoctorSystem system =
        machine.doctorSystem ? machine.doctorSystem() : doctor::DoctorSystem::current();
    doctor::Finding first = doctor::Finding::passed;
    for (std::size_t index = 0; index < ports.size(); ++index) {
        // Left empty unless --port was used; examineCable then skips the radio checks.
        std::optional<LinkContext> link;
        if (askRadio) {
            link = machine.link(ports[index]);
        }
        const doctor::CableReport report = doctor::examineCable(ports[index], system, link);
        if (options.json) {
            writeJSONLine(*console.out, reportJSON(report));
        } else {
            *console.out << (index > 0 ? "\n" : "");
            printReport(*console.out, report, console);
        }
        // Flushed after each cable, so each result appears as soon as that cable is examined.
        console.out->flush();
        // As with every command, the status of the first cable that failed.
        if (first == doctor::Finding::passed) {
            first = report.verdict();
        }
    }
    // A cable fault gives status 3 and a radio that does not answer gives 4, as the help states;
    // passing gives success.
    switch (first) {
        case doctor::Finding::cableFault:
            return exitStatus(ExitCode::cable);
        case doctor::Finding::radioFault:
            return exitStatus(ExitCode::radio);
        case doctor::Finding::passed:
            break;
    }
    return exitStatus(ExitCode::success);
}

}  // namespace

// Registers "doctor"; -p may be repeated, once per cable.
void addDoctorCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<DoctorOptions>();
    CLI::App* command = addCommand(
        app, "doctor", "Say what is wrong with a cable, who holds it, and which radio answers",
        "Checks each programming cable, one line per check, each marked with a tick or a cross "
        "(\"ok\" or \"FAIL\" where the terminal's character set has no such marks), with the "
        "one thing to do under each cross:\n"
        "The device: its path, stable name, driver, USB ids and serial number, and whether the "
        "kernel's low-latency flag is set.\n"
        "Permission: whether this user may open it; when not, whether the user is in the "
        "device's group in the group file but not yet in this login session (log out and in "
        "again), or not in it at all (the usermod line to join it), or whether an access control "
        "list applies.\n"
        "Who holds it: the processes that have the device open, by PID and command name; a "
        "process of another user shows as such where its details cannot be read.\n"
        "Services that take or probe serial adapters: a modem manager running without the "
        "ignore tag on this adapter, and a Braille display service whose udev rules claim the "
        "adapter's USB ids.\n"
        "The radio, with --port only: the connection and identity handshakes, within their "
        "usual timeouts, and the model and identity text of the radio that answers, or which "
        "step got no answer. Its memory is neither read nor written.\n"
        "Without --port every cable that \"ports\" lists is checked, without asking the radio. "
        "Exit status 0 when every check passes, 3 when a check of a cable fails, 4 when the "
        "radio does not answer or is not a ZP5K or ZP5Ki.");
    command
        ->add_option("-p,--port", options->ports,
                     "A cable's device, e.g. /dev/ttyUSB0, whose radio is asked too; once per "
                     "cable")
        ->option_text("PATH")
        ->allow_extra_args(false);
    addJSONFlag(*command, options->json);
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return examine(*options, environment); };
    });
}

}  // namespace ferrolink::cli
