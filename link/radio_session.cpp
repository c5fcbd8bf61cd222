#include "link/radio_session.hpp"

#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"
#include "link/port_configuration.hpp"

namespace ferrolink::NorixSerialReader {

RadioSession::RadioSession(const std::string& path, const LinkContext& context)
    : port_(context.openPort(path)), stream_(*port_, *context.clock) {
    configure(*port_, *context.clock);
    port_->flush();
}

void RadioSession::closingHandshake(double replySeconds) {
    stream_.write(closingRequest());
    try {
        stream_.nextFrame(replySeconds);
    } catch (const NorixSerialError&) {
        // The radio has already given or taken everything; a port error now changes nothing.
    }
}

}  // namespace ferrolink::NorixSerialReader
