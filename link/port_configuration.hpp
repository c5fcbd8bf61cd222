#pragma once

#include <string>

#include "link/clock.hpp"
#include "link/link_context.hpp"
#include "link/serial_port.hpp"

namespace ferrolink::NorixSerialReader {

/// Puts an open cable into the radio's serial mode (raw, 115200 baud, 8N2) and pulses DTR/RTS:
/// clear both, 100 ms, assert both, 100 ms. Each wait follows only a call that succeeded.
/// Throws NorixSerialError::configureFailed with the platform's text, or with
/// "DTR/RTS could not be cleared (...)" / "DTR/RTS could not be asserted (...)". The port stays
/// open after a failure; its owner closes it.
void configure(SerialPort& port, Clock& clock);

/// Resets the cable without talking to the radio: open, configure (which pulses DTR/RTS), flush,
/// close. Throws openFailed or configureFailed; the port is closed on every way out.
void releaseConnection(const std::string& port, const LinkContext& context);

}  // namespace ferrolink::NorixSerialReader
