/*
 * Checks the cable setup and the connection handshake against ScriptedPort, which logs each port
 * call as "name@milliseconds" on a virtual clock and plays back byte arrivals at set times.
 * configure must apply the line settings, clear the modem lines and assert them later, turning any
 * refusal into a configureFailed error that carries the system's message. establishConnection
 * sends the connect frame up to three times, pulsing the lines and flushing between attempts, and
 * a reply differing from connectReply in one byte does not count.
 */
#include "link/connection.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"
#include "link/port_configuration.hpp"
#include "scripted_port.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// Clear at 0ms, assert at 100ms and a clock at 200ms on return: configure waits 100ms between
// clearing and asserting, and another 100ms after asserting.
TEST(ConfigureTest, PulsesTheModemLinesAfterTheLineSettings) {
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    configure(port, clock);
    EXPECT_EQ(port.calls, (Strings{"lines@0", "clear@0", "assert@100"}));
    EXPECT_EQ(clock.now(), 200ms);
}

// Each case makes one step fail with an errno; the call log stops at that step, and the elapsed
// time shows no wait after it, e.g. asserting fails at 100ms and the clock stays at 100ms.
TEST(ConfigureTest, Failures) {
    struct Case {
        const char* name;
        int lines, clear, assert_;
        std::string text;
        Strings calls;
        Duration elapsed;
    };
    // The system's error texts are taken at run time because their wording differs between
    // platforms.
    const std::string busy = std::strerror(EBUSY);
    const std::string notTty = std::strerror(ENOTTY);
    // A refused line setting gives the bare system text, while the modem-line steps wrap it as
    // "DTR/RTS could not be ...".
    const Case cases[] = {
        {"line settings refused", EBUSY, 0, 0, busy, {"lines@0"}, 0ms},
        {"clearing refused",
         0,
         ENOTTY,
         0,
         "DTR/RTS could not be cleared (" + notTty + ")",
         {"lines@0", "clear@0"},
         0ms},
        {"asserting refused",
         0,
         0,
         ENOTTY,
         "DTR/RTS could not be asserted (" + notTty + ")",
         {"lines@0", "clear@0", "assert@100"},
         100ms},
    };
    for (const Case& c : cases) {
        sim::VirtualClock clock;
        test_link::ScriptedPort port(clock);
        // Zero leaves a step succeeding, so only the case's own errno fails.
        port.lineSettingsError = c.lines;
        port.clearLinesError = c.clear;
        port.assertLinesError = c.assert_;
        try {
            configure(port, clock);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const NorixSerialError& error) {
            EXPECT_EQ(error.kind(), NorixSerialError::Kind::configureFailed) << c.name;
            EXPECT_EQ(std::string(error.what()),
                      "Could not configure the programming cable: " + c.text)
                << c.name;
        }
        EXPECT_EQ(port.calls, c.calls) << c.name;
        EXPECT_EQ(clock.now(), c.elapsed) << c.name;
    }
}

// Recomputes bytes 10 and 11 after a frame was edited: they are zeroed, the checksum is taken over
// the whole frame and stored low byte first, matching how the checksum of a built frame is checked
// in frames_test.
Bytes resealed(Bytes frame) {
    frame[10] = 0;
    frame[11] = 0;
    const std::uint16_t checksum = internetChecksum(frame);
    frame[10] = static_cast<std::uint8_t>(checksum & 0xFF);
    frame[11] = static_cast<std::uint8_t>(checksum >> 8);
    return frame;
}

TEST(EstablishConnectionTest, Attempts) {
    Bytes otherSource = connectReply();
    // Resealing after the change makes the frame fail only by its content, not by a bad checksum.
    otherSource[4] = 0x11;
    otherSource = resealed(otherSource);
    struct Case {
        const char* name;
        std::vector<std::pair<Duration, Bytes>> arrivals;
        bool connects;
        std::size_t connectsWritten;
        Strings calls;
    };
    // Each attempt waits 2000ms for a reply: the first connect goes out at 0ms, the lines are
    // cleared at 2000ms, asserted 150ms later and flushed 150ms after that, so the second attempt
    // goes out at 2300ms and the third at 4600ms.
    const Strings twoPulses{"clear@2000", "assert@2150", "flush@2300",
                            "clear@4300", "assert@4450", "flush@4600"};
    // A reply at 3ms answers the first attempt with no pulse; one at 5000ms comes in the third
    // window, after both pulses.
    const Case cases[] = {
        {"first attempt", {{3ms, connectReply()}}, true, 1, {}},
        {"third attempt", {{5000ms, connectReply()}}, true, 3, twoPulses},
        {"a frame differing in the source byte is not the acknowledgement",
         {{250ms, otherSource}, {2550ms, otherSource}, {4850ms, otherSource}},
         false,
         3,
         twoPulses},
        {"silence", {}, false, 3, twoPulses},
    };
    for (const Case& c : cases) {
        sim::VirtualClock clock;
        test_link::ScriptedPort port(clock);
        for (const auto& [at, bytes] : c.arrivals) {
            port.arrive(at, bytes);
        }
        NRNPStream stream(port, clock);
        if (c.connects) {
            EXPECT_NO_THROW(establishConnection(stream)) << c.name;
        } else {
            try {
                establishConnection(stream);
                ADD_FAILURE() << c.name << ": connected";
            } catch (const NorixSerialError& error) {
                EXPECT_EQ(error.kind(), NorixSerialError::Kind::noConnectionReply) << c.name;
            }
            // After three failed windows the wait ends near 4600ms + 2000ms = 6600ms; the upper
            // bound leaves room for the stream's polling steps.
            EXPECT_GE(clock.now(), 6600ms) << c.name;
            EXPECT_LT(clock.now(), 6700ms) << c.name;
        }
        // Each attempt writes one whole connect frame, so the written byte count is the number of
        // attempts times its length.
        EXPECT_EQ(port.written.size(), c.connectsWritten * connect().size()) << c.name;
        EXPECT_EQ(port.calls, c.calls) << c.name;
    }
}

// Failed clears and asserts between attempts do not end the handshake: the reply at 2500ms arrives
// after the first pulse and still connects.
TEST(EstablishConnectionTest, PulseFailuresAreIgnored) {
    sim::VirtualClock clock;
    test_link::ScriptedPort port(clock);
    port.clearLinesError = ENOTTY;
    port.assertLinesError = ENOTTY;
    port.arrive(2500ms, connectReply());
    NRNPStream stream(port, clock);
    EXPECT_NO_THROW(establishConnection(stream));
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
