// The radio check on a pseudo-terminal, in real time, with the simulated radio behind it.

#include <gtest/gtest.h>

#include "doctor/radio_check.hpp"
#include "link/clock.hpp"
#include "sim/fault_plan.hpp"
#include "sim/pty_cable_port.hpp"
#include "sim/pty_radio.hpp"
#include "sim/radio_frames.hpp"

namespace ferrolink::doctor {
namespace {

// Each case builds a simulated ZP5Ki and lets setUp change it. It serves the radio on a
// pseudo-terminal and runs the real check against that path. It then compares the finding, looks
// for a fragment of the text, and inspects what the radio was asked.
TEST(RadioCheckTest, NamesTheRadioThatAnswersOrTheStepThatGotNoAnswer) {
    struct Case {
        const char* name;
        void (*setUp)(sim::SimulatedRadio&);
        Finding finding;
        std::string text;
    };
    const Case cases[] = {
        {"a ZP5Ki answers", [](sim::SimulatedRadio&) {}, Finding::passed, "Radio ZP5Ki answers ("},
        {"no radio answers",
         [](sim::SimulatedRadio& radio) {
             // A silence fault on every connection request leaves the handshake without a reply,
             // which the check reports as a radio fault.
             radio.faults().replies.push_back(
                 sim::ReplyFault::silence(sim::RequestMatch{}.command(sim::connectionRequest)));
         },
         Finding::radioFault, "No radio answers the connection handshake"},
        {"a radio of another model answers",
         [](sim::SimulatedRadio& radio) {
             radio.setIdentity(sim::RadioFrames::identityFrame(
                 {sim::RadioFrames::ascii("XR900"), sim::RadioFrames::ascii("V1.07")}));
         },
         Finding::radioFault, "is not a ZP5K or ZP5Ki ( \u00b7 XR900 \u00b7 V1.07)"},
    };
    for (const Case& test : cases) {
        sim::SimulatedRadio radio(RadioModel::zp5ki);
        test.setUp(radio);
        // The radio is moved into the pty, so from here on it is reached only through withRadio.
        sim::PtyRadio pty(std::move(radio));
        const CableCheck check =
            radioCheck(pty.slavePath(), {&sim::PtyCablePort::open, &SystemClock::shared(), {}, {}});
        EXPECT_EQ(check.finding, test.finding) << test.name;
        EXPECT_NE(check.text.find(test.text), std::string::npos) << test.name << ": " << check.text;
        pty.withRadio([&test](sim::SimulatedRadio& served) {
            for (const std::string& request : served.conversation()) {
                // Any request outside these four names fails the case, which holds the check to
                // this handshake-and-identity exchange whatever the radio answers.
                EXPECT_TRUE(request == "connect" || request == "identity 4" ||
                            request == "preamble" || request == "closing")
                    << test.name << ": " << request;
            }
        });
    }
}

}  // namespace
}  // namespace ferrolink::doctor
