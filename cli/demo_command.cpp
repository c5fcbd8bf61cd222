/*
 * Runs a whole program pass over simulated radios instead of real cables. runDemo builds the
 * requested number of simulated radios, each with its own sample image and serial number. It wraps
 * them either in VirtualRadios (in-process cables on a virtual clock) or in PseudoTerminalRadios
 * (pseudo-terminals in real time); both are reached through the DemoRadios interface. It then
 * copies the machine, points its backup folder at a fresh temporary folder and its link at the
 * demo's radios, and hands programPass a power cycle that reboots every simulated radio.
 * addDemoCommand's parser callback only stores the action; run calls it after parsing.
 */
#include "cli/demo_command.hpp"

#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <map>
#include <memory>
#include <ostream>
#include <system_error>

#include "cli/cable_runs.hpp"
#include "cli/options.hpp"
#include "cli/program_pass.hpp"
#include "sim/pty_cable_port.hpp"
#include "sim/pty_radio.hpp"
#include "sim/radio_frames.hpp"
#include "sim/sample_image.hpp"
#include "sim/simulated_cable.hpp"

namespace ferrolink::cli {

namespace {

// Filled by the parser and shared by pointer between the callback and the action, so the values
// outlive addDemoCommand; `radios` is held to 1-8 by the option's range check.
struct DemoOptions {
    RadioModel model = RadioModel::zp5k;
    int radios = 1;
    ChannelAnnounceMode channelAnnounce = ChannelAnnounceMode::off;
    bool fast = false;
    bool json = false;
};

/// The simulated cable's virtual time, dated from the moment the demo started, so that the
/// demo's files carry today's date.
class DemoClock final : public Clock {
public:
    // start_ is the wall time now less the virtual time already elapsed: with the virtual clock at
    // 2 s and the wall clock at 10:00:00, start_ is 09:59:58, and a virtual reading of 62 s later
    // gives 10:01:00.
    explicit DemoClock(Clock& virtualTime)
        : virtualTime_(virtualTime),
          start_(SystemClock::shared().wallTime() -
                 std::chrono::duration_cast<WallTime::duration>(virtualTime.now())) {}

    // Elapsed time and sleeping go straight to the cable's clock, so the pass's timeouts follow
    // virtual time; only wallTime is shifted.
    Duration now() override { return virtualTime_.now(); }
    void sleep(Duration duration) override { virtualTime_.sleep(duration); }
    WallTime wallTime() override {
        return start_ + std::chrono::duration_cast<WallTime::duration>(virtualTime_.now());
    }

private:
    // A reference into the SimulatedCable's clock, so this object must not outlive its cable; the
    // Cable pair below keeps the two together.
    Clock& virtualTime_;
    WallTime start_;
};

/// The demo's simulated radios, each on a cable of its own, and how the pass reaches them.
class DemoRadios {
public:
    virtual ~DemoRadios() = default;
    virtual std::vector<std::string> ports() const = 0;
    virtual LinkContext link(const std::string& port) = 0;
    virtual void powerCycle() = 0;
    /// "in virtual time" or "in real time at 115200 baud".
    virtual const char* pace() const = 0;
};

/// Simulated cables in virtual time, named "simulated-cable" (or "-1", "-2", ... for several).
class VirtualRadios final : public DemoRadios {
public:
    // One cable per radio; a single radio's port is "simulated-cable", three radios get
    // "simulated-cable-1" to "simulated-cable-3".
    VirtualRadios(const std::vector<sim::SimulatedRadio>& radios) {
        for (std::size_t index = 0; index < radios.size(); ++index) {
            auto cable = std::make_unique<sim::SimulatedCable>(radios[index]);
            auto clock = std::make_unique<DemoClock>(cable->clock());
            const std::string port = radios.size() == 1
                                         ? std::string("simulated-cable")
                                         : "simulated-cable-" + std::to_string(index + 1);
            cables_.emplace(port, Cable{std::move(cable), std::move(clock)});
            // ports_ keeps the order of creation, which the map's ordering by name does not
            // promise.
            ports_.push_back(port);
        }
    }
    std::vector<std::string> ports() const override { return ports_; }
    // at() throws std::out_of_range for a port this object did not create. The cable's clock is
    // swapped for the DemoClock so that dates in the files are real while the timing stays
    // virtual.
    LinkContext link(const std::string& port) override {
        Cable& cable = cables_.at(port);
        LinkContext link = cable.cable->context();
        link.clock = cable.clock.get();
        return link;
    }
    // Every radio is power-cycled at once, because the pass asks for a single power cycle covering
    // all its cables.
    void powerCycle() override {
        for (auto& [port, cable] : cables_) {
            cable.cable->radio().powerCycle();
        }
    }
    const char* pace() const override { return "in virtual time"; }

private:
    struct Cable {
        std::unique_ptr<sim::SimulatedCable> cable;
        std::unique_ptr<DemoClock> clock;
    };
    std::map<std::string, Cable> cables_;
    std::vector<std::string> ports_;
};

/// Radios on pseudo-terminals in real time, opened through the program's own POSIX port.
class PseudoTerminalRadios final : public DemoRadios {
public:
    // Each radio gets its own PtyRadio, whose slave path is the device the pass opens.
    PseudoTerminalRadios(const std::vector<sim::SimulatedRadio>& radios) {
        for (const auto& radio : radios) {
            radios_.push_back(std::make_unique<sim::PtyRadio>(radio));
        }
    }
    std::vector<std::string> ports() const override {
        std::vector<std::string> ports;
        for (const auto& radio : radios_) {
            ports.push_back(radio->slavePath());
        }
        return ports;
    }
    // The port name is not needed here: every link opens its path through PtyCablePort::open on
    // the system clock, and the last two fields are left empty.
    LinkContext link(const std::string&) override {
        return {&sim::PtyCablePort::open, &SystemClock::shared(), {}, {}};
    }
    // withRadio hands the callback the simulated radio that answers behind the pseudo-terminal.
    void powerCycle() override {
        for (auto& radio : radios_) {
            radio->withRadio([](sim::SimulatedRadio& simulated) { simulated.powerCycle(); });
        }
    }
    const char* pace() const override { return "in real time at 115200 baud"; }

private:
    std::vector<std::unique_ptr<sim::PtyRadio>> radios_;
};

/// A new folder for the demo's files under `scratch`.
std::filesystem::path demoFolder(const std::filesystem::path& scratch) {
    // mkdtemp replaces the trailing "XXXXXX" in place and creates the folder, so `pattern` becomes
    // the folder's path; on failure errno gives the reason for the exception.
    std::string pattern = (scratch / "ferrolink-demo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("cannot create the demo's folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    }
    return pattern;
}

// Joins as prose: {"a"} gives "a", {"a", "b"} gives "a and b", {"a", "b", "c"} gives "a, b and c",
// and an empty list gives "".
std::string joined(const std::vector<std::string>& texts) {
    std::string text;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        text += (index == 0 ? "" : index + 1 == texts.size() ? " and " : ", ") + texts[index];
    }
    return text;
}

/// The serial number of the `index`th radio of a demo fleet: the model's default radio's, counted
/// on from its trailing digits.
std::string fleetSerial(RadioModel model, int index) {
    std::string serial(sim::RadioFrames::defaultSerial(model));
    // The position just after the last non-digit. If the serial is all digits, npos + 1 wraps to 0
    // and the whole serial is the number; a serial with no trailing digits makes stoul throw
    // std::invalid_argument.
    const std::size_t digits = serial.find_last_not_of("0123456789") + 1;
    const std::string number =
        std::to_string(std::stoul(serial.substr(digits)) + static_cast<unsigned long>(index));
    // The zero padding keeps the original width. For example "AB0099" with index 1: 99 + 1 gives
    // "100", padded to width 4 gives "AB0100". A sum wider than the original field is not padded
    // and lengthens the serial, and index 0 returns the default serial unchanged.
    const std::size_t width = serial.size() - digits;
    return serial.substr(0, digits) +
           std::string(number.size() < width ? width - number.size() : 0, '0') + number;
}

int runDemo(const DemoOptions& options, const Environment& environment) {
    const Console& console = environment.console;
    const std::filesystem::path folder = demoFolder(environment.machine.scratchFolder);
    const std::string model(rawValue(options.model));
    std::vector<sim::SimulatedRadio> radios;
    for (int index = 0; index < options.radios; ++index) {
        // Seeds start at 1 and follow the index, so each radio's image differs from the others and
        // is the same on every run.
        radios.emplace_back(options.model,
                            sim::makeSampleImage({.seed = static_cast<std::uint64_t>(index + 1)}));
        // Each radio of the fleet has a serial number of its own, as real radios do, so the
        // records tell them apart.
        radios.back().setIdentity(
            sim::RadioFrames::identityFrame(options.model, fleetSerial(options.model, index)));
    }
    std::unique_ptr<DemoRadios> demo;
    // --fast chooses virtual time; without it the radios answer in real time on pseudo-terminals.
    if (options.fast) {
        demo = std::make_unique<VirtualRadios>(radios);
    } else {
        demo = std::make_unique<PseudoTerminalRadios>(radios);
    }

    const auto ports = demo->ports();
    const bool one = ports.size() == 1;
    // In JSON mode this banner, like the power-cycling notice, is left out.
    if (!options.json) {
        *console.err << (one ? "A simulated " + model
                             : std::to_string(ports.size()) + " simulated radios (" + model + ")")
                     << " on " << joined(ports) << ", " << demo->pace() << ". The files go to "
                     << folder.string() << "\n";
    }
    // Only this copy is changed, so the demo's backups go to the new folder and never to the
    // machine's real backup folder.
    Machine machine = environment.machine;
    machine.backupFolder = folder;
    // The lambda holds `demo` by reference; that is valid because programPass returns before
    // `demo` goes out of scope.
    machine.link = [&demo](const std::string& port) { return demo->link(port); };
    // The callback ignores which runs it is given and power-cycles every simulated radio,
    // reporting success.
    const PowerCycle powerCycle{true, [&](const std::vector<const RadioRun*>&) {
                                    if (!options.json) {
                                        *console.err
                                            << (one ? "Power-cycling the simulated " + model
                                                    : "Power-cycling the simulated radios")
                                            << "\u2026\n";
                                    }
                                    demo->powerCycle();
                                    return true;
                                }};
    return programPass(cablesOf(ports, folder), options.model, options.channelAnnounce,
                       options.json, machine, environment, powerCycle);
}

}  // namespace

// Registers "demo" with its model, radio count, speed, channel-announce and JSON options.
void addDemoCommand(CLI::App& app, Environment& environment, Action& action) {
    auto options = std::make_shared<DemoOptions>();
    CLI::App* command = addCommand(
        app, "demo", "A whole pass over a simulated radio",
        "Runs a whole pass over a simulated radio, with the progress and the texts of program: "
        "read and backup, company write, power cycle, verification and report. By default the "
        "radio answers on a pseudo-terminal in real time, at the cable's 115200 baud, which "
        "takes about a minute; with --fast it runs in virtual time and is done at once. With "
        "--radios, several radios are done at once, as program does them on several cables. The "
        "files go to a new folder under the temporary folder, never among real backups.");
    addModelOption(*command, options->model, false, "The simulated radio's model (default: ZP5K)");
    command->add_option("--radios", options->radios, "How many radios, each on its own cable (1-8)")
        ->check(CLI::Range(1, 8))
        ->option_text("N");
    command->add_flag("--fast", options->fast, "Run in virtual time instead of real time");
    addChannelAnnounceOption(*command, options->channelAnnounce);
    addJSONFlag(*command, options->json);
    // Runs only when the parser picks "demo"; it stores the work in `action` rather than doing it,
    // so it runs after parsing has finished.
    command->callback([options, &environment, &action] {
        action = [options, &environment] { return runDemo(*options, environment); };
    });
}

}  // namespace ferrolink::cli
