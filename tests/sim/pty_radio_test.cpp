/*
 * Runs a simulated ZP5Ki behind a pseudo-terminal and reaches it through the real POSIX serial
 * port and frame stream. After a connect and one 200-byte read at 400, it checks the payload
 * against the radio's memory, the byte counts and wire time in each direction, and that no
 * malformed request was recorded.
 */
#include "sim/pty_radio.hpp"

#include <gtest/gtest.h>

#include "link/frames.hpp"
#include "link/nrnp_stream.hpp"
#include "link/posix_serial_port.hpp"
#include "link/replies.hpp"
#include "sim/sample_image.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::sim {
namespace {

namespace N = NorixSerialReader;

TEST(PtyRadio, ServesTheRadioOnAPseudoTerminalAndCountsTheWire) {
    PtyRadio radio(SimulatedRadio(RadioModel::zp5ki, makeSampleImage()));
    auto port = PosixSerialPort::open(radio.slavePath());
    NRNPStream stream(*port, SystemClock::shared());

    stream.write(N::connect());
    EXPECT_EQ(stream.nextFrame(2.0), N::connectReply());
    stream.write(N::memoryRead(400, 200));
    const auto frame = stream.nextFrame(2.0);
    ASSERT_TRUE(frame);
    const auto payload = N::readReplyPayload(*frame, 400);
    ASSERT_TRUE(payload);
    const Bytes memory = radio.withRadio([](SimulatedRadio& r) { return r.memory(); });
    EXPECT_TRUE(std::equal(payload->begin(), payload->end(), memory.begin() + 400));

    const WireCount count = radio.wireCount();
    // Up: the 12-byte connect request plus the 31-byte read request. Down: the 12-byte connect
    // reply plus the 232-byte read reply.
    EXPECT_EQ(count.bytesToRadio, 12u + 31u);
    EXPECT_EQ(count.bytesFromRadio, 12u + 232u);
    // 43 bytes up and 244 bytes down make the 287 bytes whose wire time is expected.
    EXPECT_EQ(count.wireTime(), wireTime(287));
    EXPECT_TRUE(radio.withRadio(
        [](const SimulatedRadio& r) { return test_support::recordedNoViolation(r); }));
    radio.stop();
}

}  // namespace
}  // namespace ferrolink::sim
