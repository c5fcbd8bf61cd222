#pragma once

#include <memory>
#include <optional>

#include "link/frames.hpp"
#include "link/nrnp_stream.hpp"
#include "sim/sample_image.hpp"
#include "sim/simulated_cable.hpp"

namespace ferrolink::sim {

/// One open port on a simulated radio, spoken to through the program's own frame stream.
struct RadioSession {
    explicit RadioSession(RadioModel model, WireTiming timing = WireTiming::instant())
        : cable(SimulatedRadio(model, makeSampleImage()), timing),
          port(cable.opener()("/dev/ttyUSB0")),
          stream(*port, cable.clock()) {}

    /// Sends `request` and returns the first frame that comes back within a second.
    std::optional<Bytes> ask(const Bytes& request) {
        stream.write(request);
        return stream.nextFrame(1.0);
    }
    void connect() { ask(NorixSerialReader::connect()); }
    /// Connected and unlocked for writing.
    void unlock() {
        connect();
        ask(NorixSerialReader::identityRequest(7));
    }

    SimulatedRadio& radio() { return cable.radio(); }

    SimulatedCable cable;
    std::unique_ptr<SerialPort> port;
    NRNPStream stream;
};

}  // namespace ferrolink::sim
