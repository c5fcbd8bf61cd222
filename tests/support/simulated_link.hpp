#pragma once

#include <gtest/gtest.h>

#include "link/link_context.hpp"
#include "model/radio_model.hpp"
#include "sim/sample_image.hpp"
#include "sim/simulated_cable.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::test_support {

/// Succeeds when `radio` answered every request it received: nothing broke the frame or packet
/// layout. The failure lists each violation's reason and bytes.
///
///     EXPECT_TRUE(recordedNoViolation(session.radio()));
testing::AssertionResult recordedNoViolation(const sim::SimulatedRadio& radio);

/// The fixture of radio tests: a simulated radio holding a sample image, on a cable in virtual
/// time, and a link context whose backups go to a temporary folder. Only the program's own link
/// layer talks to the radio through it, so when the fixture goes it fails the running test if the
/// radio recorded any violation.
///
///     SimulatedLink link(RadioModel::zp5ki);
///     link.radio().faults().replies.push_back(sim::ReplyFault::silence(...));
///     auto result = NorixSerialReader::readRadio("/dev/ttyUSB0", RadioModel::zp5ki, link.context);
///     EXPECT_EQ(link.cable.portsClosed(), link.cable.portsOpened());
struct SimulatedLink {
    explicit SimulatedLink(RadioModel model, sim::SampleImageOptions image = {},
                           sim::WireTiming timing = {});
    ~SimulatedLink();

    sim::SimulatedRadio& radio() { return cable.radio(); }
    sim::VirtualClock& clock() { return cable.clock(); }

    TempFolder backups;
    sim::SimulatedCable cable;
    LinkContext context;
};

}  // namespace ferrolink::test_support
