#pragma once

#include <memory>
#include <string>

#include "link/posix_serial_port.hpp"

namespace ferrolink::sim {

/// The program's POSIX serial port on the pseudo-terminal of a PtyRadio, with one difference from
/// a programming cable: a pseudo-terminal refuses the DTR/RTS calls, so the modem-line pulse is
/// taken as done. Every other call is PosixSerialPort's own, so a radio on it runs exactly as on
/// a cable, in real time.
class PtyCablePort final : public SerialPort {
public:
    /// Opens `path`; throws NorixSerialError::openFailed with the platform's text.
    explicit PtyCablePort(const std::string& path) : port_(path) {}

    int applyLineSettings() override { return port_.applyLineSettings(); }
    int setModemLines(bool) override { return 0; }
    void flush() override { port_.flush(); }
    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        return port_.read(into, capacity);
    }
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        return port_.write(from, count);
    }
    void waitForInput(Duration limit) override { port_.waitForInput(limit); }

    /// An opener of PtyCablePorts.
    static std::unique_ptr<SerialPort> open(const std::string& path) {
        return std::make_unique<PtyCablePort>(path);
    }

private:
    PosixSerialPort port_;
};

}  // namespace ferrolink::sim
