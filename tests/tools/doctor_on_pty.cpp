// ferrolink-cli with a simulated ZP5K on a pseudo-terminal, to see "doctor" as a technician sees
// it: every argument "RADIO" stands for the radio's device. The radio's cable is opened as the
// demo opens its cables (a pseudo-terminal has no modem lines to pulse); everything else is the
// real machine.
//
//     doctor_on_pty doctor --port RADIO --port /dev/pts/7

#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/environment.hpp"
#include "link/clock.hpp"
#include "sim/pty_cable_port.hpp"
#include "sim/pty_radio.hpp"

int main(int argc, char** argv) {
    using namespace ferrolink;
    sim::PtyRadio radio{sim::SimulatedRadio(RadioModel::zp5k)};
    cli::Environment environment = cli::systemEnvironment("ferrolink-cli");
    environment.machine.link = [](const std::string&) {
        return LinkContext{&sim::PtyCablePort::open, &SystemClock::shared(), {}, {}};
    };
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (std::string& argument : arguments) {
        if (argument == "RADIO") {
            argument = radio.slavePath();
        }
    }
    return cli::run(arguments, environment, cli::machineCommands());
}
