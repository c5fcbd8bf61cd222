// Ports the benchmarks put between the link and a pseudo-terminal: the pseudo-terminal's own port
// that lets the modem-control pulse pass, and the baseline reader's port that sleeps a millisecond
// between polls.

#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "link/posix_serial_port.hpp"
#include "link/serial_port.hpp"
#include "sim/forwarding_port.hpp"

namespace ferrolink::bench {

using sim::ForwardingPort;

/// The POSIX port on a pseudo-terminal. A pseudo-terminal has no modem lines and refuses the
/// DTR/RTS calls with ENOTTY; that refusal counts as done, so the conversation can go on as it
/// would on a cable. Any other error still fails.
class PtyPort final : public ForwardingPort {
public:
    explicit PtyPort(const std::string& path)
        : ForwardingPort(std::make_unique<PosixSerialPort>(path)) {}

    int setModemLines(bool asserted) override {
        const int error = ForwardingPort::setModemLines(asserted);
        return error == ENOTTY ? 0 : error;
    }
};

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

/// Opens PtyPorts.
inline std::unique_ptr<SerialPort> openPtyPort(const std::string& path) {
    return std::make_unique<PtyPort>(path);
}

/// Opens PtyPorts behind a SleepingPort: the baseline reader.
inline std::unique_ptr<SerialPort> openSleepingPtyPort(const std::string& path) {
    return std::make_unique<SleepingPort>(openPtyPort(path));
}

}  // namespace ferrolink::bench
