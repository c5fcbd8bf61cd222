// Ports the benchmarks put between the link and a pseudo-terminal: the pseudo-terminal's own port
// (sim::PtyCablePort, which lets the modem-control pulse pass), and the baseline reader's port
// that sleeps a millisecond between polls.

#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "link/serial_port.hpp"
#include "sim/forwarding_port.hpp"
#include "sim/pty_cable_port.hpp"

namespace ferrolink::bench {

using sim::ForwardingPort;

/// What a straightforward reader does while no input is there: sleep a millisecond (or less,
/// if the caller's limit is nearer) and look again, instead of sleeping in poll() until a byte
/// arrives.
class SleepingPort final : public ForwardingPort {
public:
    using ForwardingPort::ForwardingPort;

    void waitForInput(Duration limit) override {
        std::this_thread::sleep_for(std::min<Duration>(limit, std::chrono::milliseconds(1)));
    }
};

/// Opens the pseudo-terminal's port behind a SleepingPort: the baseline reader.
inline std::unique_ptr<SerialPort> openSleepingPtyPort(const std::string& path) {
    return std::make_unique<SleepingPort>(sim::PtyCablePort::open(path));
}

}  // namespace ferrolink::bench
