#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/clock.hpp"

namespace ferrolink {

/// Outcome of one read or write on a port: a byte count, or a negative count and the errno value.
struct IoResult {
    std::ptrdiff_t count = 0;
    int error = 0;
};

/// The operations the link performs on an open programming cable. `PosixSerialPort` is the real
/// one; the simulated radio supplies another. A port is closed when it is destroyed.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    /// Raw mode, 115200 baud, 8 data bits, 2 stop bits, no parity, receiver on, modem status
    /// ignored; other control flags kept. A real cable is also asked for low latency, where its
    /// driver offers it. Returns 0 or the errno value of the call that failed.
    virtual int applyLineSettings() = 0;
    /// Clears (false) or asserts (true) DTR and RTS together. Returns 0 or the errno value.
    virtual int setModemLines(bool asserted) = 0;
    /// Discards pending input and output in both directions.
    virtual void flush() = 0;
    /// One non-blocking read of up to `capacity` bytes; it may hand over fewer than are waiting.
    virtual IoResult read(std::uint8_t* into, std::size_t capacity) = 0;
    /// One non-blocking write of up to `count` bytes.
    virtual IoResult write(const std::uint8_t* from, std::size_t count) = 0;
    /// Waits until `count` bytes (at least one) may be read or `limit` has passed, whichever
    /// comes first. Returns true when the port knows `count` bytes are there to read, false
    /// when the limit passed first or the port cannot tell; a read after either may still find
    /// fewer bytes than are waiting, and is then called again.
    virtual bool waitForInput(Duration limit, std::size_t count) = 0;
};

/// Opens a device path as a port; throws NorixSerialError::openFailed with the platform's text.
using PortOpener = std::function<std::unique_ptr<SerialPort>(const std::string& path)>;

}  // namespace ferrolink
