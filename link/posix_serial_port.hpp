#pragma once

#include <termios.h>

#include <chrono>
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
    /// Waits in poll(), with the terminal's minimum input count (VMIN) set to `count`, so that
    /// the kernel wakes the program when the last of those bytes is in. The first wait for a
    /// reply first sleeps until shortly before the reply can be complete on the wire.
    bool waitForInput(Duration limit, std::size_t count) override;

    int descriptor() const { return fd_; }

    /// The opener of the real machine: a PosixSerialPort for the path.
    static std::unique_ptr<SerialPort> open(const std::string& path);

private:
    /// Sets VMIN to `count`; false when the terminal refused.
    bool setMinimumInput(std::size_t count);
    /// Sleeps until shortly before `count` reply bytes can have crossed the wire after the
    /// request last written, never past `limit`; returns the time left of `limit`.
    Duration sleepThroughReply(Duration limit, std::size_t count);

    int fd_ = -1;
    /// The attributes the line settings applied, and the minimum input count in force: 0 before
    /// the line settings are applied, while the descriptor's mode is left as it was found.
    termios attributes_{};
    std::size_t minimumInput_ = 0;
    bool minimumInputSettable_ = true;
    /// When the request last written began to be written and its size so far; no reply byte has
    /// been read or waited for since while `awaitingReply_`.
    std::chrono::steady_clock::time_point requestStart_{};
    std::size_t requestBytes_ = 0;
    bool awaitingReply_ = false;
    /// The lock file named after the device's numbers, or -1 (link/cable_lock.hpp).
    int numberLock_ = -1;
};

}  // namespace ferrolink
