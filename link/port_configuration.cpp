/*
 * Brings an open cable into the radio's line mode and then pulses its modem lines, throwing
 * configureFailed at the first platform error. releaseConnection runs that same sequence on a
 * freshly opened port to reset the cable without sending any frame.
 */
#include "link/port_configuration.hpp"

#include <cstring>

#include "link/norix_serial_error.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

constexpr Duration modemPulseWait = std::chrono::milliseconds(100);

}  // namespace

void configure(SerialPort& port, Clock& clock) {
    if (const int error = port.applyLineSettings(); error != 0) {
        throw NorixSerialError::configureFailed(std::strerror(error));
    }
    if (const int error = port.setModemLines(false); error != 0) {
        throw NorixSerialError::configureFailed(std::string("DTR/RTS could not be cleared (") +
                                                std::strerror(error) + ")");
    }
    clock.sleep(modemPulseWait);
    if (const int error = port.setModemLines(true); error != 0) {
        throw NorixSerialError::configureFailed(std::string("DTR/RTS could not be asserted (") +
                                                std::strerror(error) + ")");
    }
    clock.sleep(modemPulseWait);
}

void releaseConnection(const std::string& port, const LinkContext& context) {
    // The unique_ptr closes the port when the function leaves, whether configure throws or flush
    // completes.
    const std::unique_ptr<SerialPort> cable = context.openPort(port);
    configure(*cable, *context.clock);
    cable->flush();
}

}  // namespace ferrolink::NorixSerialReader
