#pragma once

// What the programming tests share: a target image, one call that writes it with the model's
// operation, the requests they select faults by, and the conversation of a whole write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frames.hpp"
#include "link/identity.hpp"
#include "link/norix_serial_error.hpp"
#include "programming/radio_programming.hpp"
#include "programming/write_plans.hpp"
#include "sim/sample_image.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::NorixSerialReader::test_fixture {

inline const std::string cablePath = "/dev/ttyUSB0";

/// Another radio's image, so that every written block changes the radio's memory.
inline const Bytes& targetImage() {
    static const Bytes image = sim::makeSampleImage({.seed = 77});
    return image;
}

/// Writes `target` with the operation of `model`, expecting the radio's own identity.
inline int program(RadioModel model, test_support::SimulatedLink& link, const Bytes& target) {
    const std::string identity = printableIdentity(link.radio().identity());
    return model == RadioModel::zp5ki ? programKi(cablePath, target, identity, link.context)
                                      : programZP5K(cablePath, target, identity, link.context);
}

/// Runs a write that must fail and returns its error; the port must be closed.
inline NorixSerialError failedProgram(RadioModel model, test_support::SimulatedLink& link,
                                      const Bytes& target = targetImage()) {
    try {
        program(model, link, target);
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(link.cable.portsClosed(), link.cable.portsOpened());
        return error;
    }
    ADD_FAILURE() << "the write succeeded";
    return NorixSerialError::identityFailed();
}

inline sim::RequestMatch identity(std::uint8_t mode) {
    return sim::RequestMatch{}.command(Command::identity).mode(mode);
}
inline sim::RequestMatch capability() {
    return sim::RequestMatch{}.command(Command::capability);
}
inline sim::RequestMatch blockWrite(std::uint32_t address) {
    return sim::RequestMatch{}.command(Command::memoryWrite).at(address);
}

/// The radio's record of a whole successful write (SimulatedRadio::conversation()).
inline std::vector<std::string> expectedConversation(RadioModel model) {
    std::vector<std::string> lines{"connect"};
    if (model == RadioModel::zp5ki) {
        lines.insert(lines.end(), {"preamble", "identity 4", "identity 4", "identity 4"});
    } else {
        lines.push_back("identity 4");
    }
    lines.insert(lines.end(), {"read 0", "identity 2", "identity 2", "capability", "capability",
                               "identity 2", "capability", "capability", "identity 7"});
    for (const auto& block : writeAddressPlan(model)) {
        lines.push_back("write " + std::to_string(block.address) + "+" +
                        std::to_string(block.length));
    }
    lines.push_back("closing");
    return lines;
}

}  // namespace ferrolink::NorixSerialReader::test_fixture
