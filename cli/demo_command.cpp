#include "cli/demo_command.hpp"

#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <ostream>
#include <system_error>

#include "cli/options.hpp"
#include "cli/program_pass.hpp"
#include "sim/pty_cable_port.hpp"
#include "sim/pty_radio.hpp"
#include "sim/sample_image.hpp"
#include "sim/simulated_cable.hpp"

namespace ferrolink::cli {

namespace {

struct DemoOptions {
    RadioModel model = RadioModel::zp5k;
    ChannelAnnounceMode channelAnnounce = ChannelAnnounceMode::off;
    bool fast = false;
    bool json = false;
};

/// The simulated cable's name, recorded in the backup manifests as their source port.
const std::string simulatedCable = "simulated-cable";

/// The simulated cable's virtual time, dated from the moment the demo started, so that the
/// demo's files carry today's date.
class DemoClock final : public Clock {
public:
    DemoClock(Clock& virtualTime, WallTime start) : virtualTime_(virtualTime), start_(start) {}

    Duration now() override { return virtualTime_.now(); }
    void sleep(Duration duration) override { virtualTime_.sleep(duration); }
    WallTime wallTime() override {
        return start_ + std::chrono::duration_cast<WallTime::duration>(virtualTime_.now());
    }

private:
    Clock& virtualTime_;
    WallTime start_;
};

/// A new folder for the demo's files under `scratch`.
std::filesystem::path demoFolder(const std::filesystem::path& scratch) {
    std::string pattern = (scratch / "ferrolink-demo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("cannot create the demo's folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    }
    return pattern;
}

int runDemo(const DemoOptions& options, const Environment& environment) {
    const Console& console = environment.console;
    const std::filesystem::path folder = demoFolder(environment.machine.scratchFolder);
    const std::string model(rawValue(options.model));
    const sim::SimulatedRadio radio(options.model, sim::makeSampleImage());

    auto announce = [&](const std::string& cable, const char* pace) {
        if (!options.json) {
            *console.err << "A simulated " << model << " on " << cable << ", " << pace
                         << ". Its backups and report go to " << folder.string() << "\n";
        }
    };
    auto powerCycleText = [&] {
        if (!options.json) {
            *console.err << "Power-cycling the simulated " << model << "…\n";
        }
    };
    Machine machine = environment.machine;
    machine.backupFolder = folder;
    int status = 0;
    if (options.fast) {
        sim::SimulatedCable cable(radio);
        DemoClock clock(cable.clock(),
                        SystemClock::shared().wallTime() -
                            std::chrono::duration_cast<WallTime::duration>(cable.clock().now()));
        machine.link = [&cable, &clock](const std::string&) {
            LinkContext link = cable.context();
            link.clock = &clock;
            return link;
        };
        announce(simulatedCable, "in virtual time");
        const PowerCycle powerCycle{true, [&](const std::vector<const RadioRun*>&) {
                                        powerCycleText();
                                        cable.radio().powerCycle();
                                        return true;
                                    }};
        status = programPass({{simulatedCable, folder}}, options.model, options.channelAnnounce,
                             options.json, machine, environment, powerCycle);
    } else {
        sim::PtyRadio ptyRadio(radio);
        machine.link = [](const std::string&) {
            return LinkContext{&sim::PtyCablePort::open, &SystemClock::shared(), {}, {}};
        };
        announce(ptyRadio.slavePath(), "in real time at 115200 baud");
        const PowerCycle powerCycle{
            true, [&](const std::vector<const RadioRun*>&) {
                powerCycleText();
                ptyRadio.withRadio([](sim::SimulatedRadio& r) { r.powerCycle(); });
                return true;
            }};
        status =
            programPass({{ptyRadio.slavePath(), folder}}, options.model, options.channelAnnounce,
                        options.json, machine, environment, powerCycle);
    }
    return status;
}

}  // namespace

void addDemoCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<DemoOptions>();
    CLI::App* command = addCommand(
        app, "demo", "A whole pass over a simulated radio",
        "Runs a whole pass over a simulated radio, with the progress and the texts of program: "
        "read and backup, company write, power cycle, verification and report. By default the "
        "radio answers on a pseudo-terminal in real time, at the cable's 115200 baud, which "
        "takes about a minute; with --fast it runs in virtual time and is done at once. The "
        "files go to a new folder under the temporary folder, never among real backups.");
    addModelOption(*command, options->model, false, "The simulated radio's model (default: ZP5K)");
    command->add_flag("--fast", options->fast, "Run in virtual time instead of real time");
    addChannelAnnounceOption(*command, options->channelAnnounce);
    addJSONFlag(*command, options->json);
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return runDemo(*options, environment); };
    });
}

}  // namespace ferrolink::cli
