#pragma once

#include <memory>
#include <string>

#include "link/link_context.hpp"
#include "link/nrnp_stream.hpp"
#include "link/serial_port.hpp"

namespace ferrolink::NorixSerialReader {

/// One radio operation's hold on a cable: opens the port through the context's opener,
/// configures it (pulsing DTR/RTS), creates the frame stream and flushes both directions. The
/// port is closed when the session ends, on every way out, including a failed configuration.
/// The handshakes (`establishConnection` and what follows) are the caller's, except the closing
/// one, which every operation ends with in the same way.
class RadioSession {
public:
    /// Throws NorixSerialError::openFailed or configureFailed.
    RadioSession(const std::string& path, const LinkContext& context);

    RadioSession(const RadioSession&) = delete;
    RadioSession& operator=(const RadioSession&) = delete;

    /// Sends the closing request and takes the radio's answer, waiting up to `replySeconds`. The
    /// operation's work is done by then: neither silence nor a port error is an error here.
    void closingHandshake(double replySeconds);

    SerialPort& port() { return *port_; }
    NRNPStream& stream() { return stream_; }
    Clock& clock() { return stream_.clock(); }

private:
    std::unique_ptr<SerialPort> port_;
    NRNPStream stream_;
};

}  // namespace ferrolink::NorixSerialReader
