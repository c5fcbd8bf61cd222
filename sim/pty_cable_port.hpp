#pragma once

#include <cerrno>
#include <memory>
#include <string>

#include "link/posix_serial_port.hpp"
#include "sim/forwarding_port.hpp"

namespace ferrolink::sim {

/// The program's POSIX serial port on a pseudo-terminal (a PtyRadio's), with one difference from
/// a programming cable: a pseudo-terminal has no modem lines and refuses the DTR/RTS calls with
/// ENOTTY, and that refusal counts as done, so the conversation goes on as it would on a cable.
/// Any other error still fails. Every other call is PosixSerialPort's own, so a radio on it runs
/// exactly as on a cable, in real time.
class PtyCablePort final : public ForwardingPort {
public:
    /// Opens `path`; throws NorixSerialError::openFailed with the platform's text.
    explicit PtyCablePort(const std::string& path)
        : ForwardingPort(std::make_unique<PosixSerialPort>(path)) {}

    int setModemLines(bool asserted) override {
        const int error = ForwardingPort::setModemLines(asserted);
        return error == ENOTTY ? 0 : error;
    }

    /// An opener of PtyCablePorts.
    static std::unique_ptr<SerialPort> open(const std::string& path) {
        return std::make_unique<PtyCablePort>(path);
    }
};

}  // namespace ferrolink::sim
