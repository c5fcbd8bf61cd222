#include "link/radio_session.hpp"

#include "link/port_configuration.hpp"

namespace ferrolink::NorixSerialReader {

RadioSession::RadioSession(const std::string& path, const LinkContext& context)
    : port_(context.openPort(path)), stream_(*port_, *context.clock) {
    configure(*port_, *context.clock);
    port_->flush();
}

}  // namespace ferrolink::NorixSerialReader
