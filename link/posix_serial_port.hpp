#pragma once

#include <string>

#include "link/serial_port.hpp"

namespace ferrolink {

/// A programming cable opened through the POSIX terminal interface. The descriptor is opened
/// read-write, non-blocking and without becoming the controlling terminal, and is closed when the
/// port is destroyed.
class PosixSerialPort final : public SerialPort {
public:
    /// Opens `path`; throws NorixSerialError::openFailed with openFailureText() of errno.
    explicit PosixSerialPort(const std::string& path);
    ~PosixSerialPort() override;

    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    int applyLineSettings() override;
    int setModemLines(bool asserted) override;
    void flush() override;
    IoResult read(std::uint8_t* into, std::size_t capacity) override;
    IoResult write(const std::uint8_t* from, std::size_t count) override;
    void waitForInput(Duration limit) override;

    int descriptor() const { return fd_; }

    /// The opener of the real machine: a PosixSerialPort for the path.
    static std::unique_ptr<SerialPort> open(const std::string& path);

private:
    int fd_ = -1;
    /// The lock file named after the device's numbers, or -1 (link/cable_lock.hpp).
    int numberLock_ = -1;
};

}  // namespace ferrolink
