#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "model/radio_model.hpp"
#include "sim/real_time_cable.hpp"
#include "sim/real_time_clock.hpp"
#include "workspace/workspace_environment.hpp"

namespace ferrolink::demo {

/// The demo's machine: two simulated cables, one with a simulated ZP5K and one with a simulated
/// ZP5Ki, listed as "ttyUSB-simulated-ZP5K" and "ttyUSB-simulated-ZP5Ki", at the real wire speed
/// of 115200 baud 8N2 on the real clock (or `speed` times faster). A radio restarts by itself a
/// few seconds after a completed write, as the technician's power cycle would. Backups and
/// reports go where the real program puts them.
class DemoCables {
public:
    /// How long after a completed write a radio restarts.
    static constexpr Duration restartDelay = std::chrono::seconds(3);
    /// Requests after which a pulled cable drops out of a transfer.
    static constexpr std::size_t requestsBeforePull = 250;

    explicit DemoCables(double speed = 1.0);
    ~DemoCables();

    /// The demo's cables, clock and device names, with `files` for the plan dialogs.
    WorkspaceEnvironment environment(FileChooser& files);

    /// The names of the simulated cables' devices.
    std::vector<std::string> deviceNames() const;

    // Faults a technician in training can switch on; each applies to both radios.
    /// The radios stop answering anything.
    void setRadiosSilent(bool silent);
    /// Every transfer loses its cable part of the way through.
    void setCablePulledDuringTransfers(bool pulled);
    /// Another radio (another serial number) answers on each cable.
    void setAnotherRadioAttached(bool attached);

private:
    struct Cable {
        std::string name;
        RadioModel model;
        std::unique_ptr<sim::RealTimeCable> cable;
    };

    /// The link's clock: the clock of the cable opened last. Radio operations run one at a time
    /// and read the clock only while their port is open.
    class ActiveCableClock final : public Clock {
    public:
        std::atomic<Clock*> active{nullptr};
        Duration now() override { return active.load()->now(); }
        void sleep(Duration duration) override { active.load()->sleep(duration); }
        WallTime wallTime() override { return active.load()->wallTime(); }
    };

    std::unique_ptr<SerialPort> open(const std::string& path);

    sim::RealTimeClock pace_;
    ActiveCableClock clock_;
    std::vector<Cable> cables_;
};

/// The speed of the demo's clock from FERROLINK_DEMO_SPEED (a positive number); 1 when unset or
/// not a positive number.
double demoSpeedFromEnvironment();

}  // namespace ferrolink::demo
