/*
 * Checks how the simulated radio judges each incoming request. A parameterised table sends
 * malformed frames through an unlocked session, each paired with the exact reason the radio must
 * record. Each one must get no reply, leave one violation holding the sent bytes, reach no command
 * handling and leave memory untouched, and a later read must still be answered. Further tests pass
 * every request the program builds through requestFault, check which violation skipped bytes are
 * filed under, and check that a frame written one byte at a time is reassembled.
 */
#include "sim/request_checks.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/frames.hpp"
#include "radio_session.hpp"
#include "sim/radio_frames.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::sim {
namespace {

namespace N = NorixSerialReader;
using ::testing::IsEmpty;
using ::testing::StartsWith;

/// `frame` with byte `offset` set to `value` and the frame checksum made to match.
Bytes withHeaderByte(Bytes frame, std::size_t offset, std::uint8_t value) {
    frame[offset] = value;
    // Only the frame checksum is recomputed, so a changed packet byte still fails the packet-level
    // checks. The NRCPEndByte and NRCPChecksum cases rely on this to get past the frame check.
    RadioFrames::resealFrame(frame);
    return frame;
}

/// `frame` with byte `offset` set to `value` and both checksums made to match.
Bytes withPacketByte(Bytes frame, std::size_t offset, std::uint8_t value) {
    frame[offset] = value;
    // Both checksums are made to match, so the case fails only on the changed field itself, such
    // as the NRCP start byte or a length field.
    RadioFrames::resealPacket(frame);
    return frame;
}

// Changes one bit without resealing, so the frame checksum no longer matches. Offset 10 hits the
// stored checksum itself; offsets 20 and 23 hit packet bytes.
Bytes flipped(Bytes frame, std::size_t offset) {
    frame[offset] ^= 0x01;
    return frame;
}

/// 7E 01 00 00 20 10 00 01 00 1F 58 9E 02 C7 01 0C 00 00 00 00 01 00 00 00 00 00 00 C8 00 95 03
const Bytes read0 = N::memoryRead(0, 200);
// Its write length field sits little-endian at bytes 27 and 28. Setting the low byte to 199 gives
// 199; setting the high byte to 0x01 gives 0x01C8 = 456.
const Bytes write694 = N::memoryWrite(694, Bytes(200, 0x5A));

Bytes connectWithPayload() {
    Bytes frame = N::connect();
    frame.push_back(0x00);
    // The 12-byte connect frame is all header. With one byte appended, the length byte at 9
    // becomes 13, so only the no-payload rule is broken.
    frame[9] = 13;
    RadioFrames::resealFrame(frame);
    return frame;
}

// One malformed request: a test name, the exact bytes sent, and the reason text the radio must
// record for them.
struct ViolationCase {
    std::string name;
    Bytes sent;
    std::string reason;

    friend void PrintTo(const ViolationCase& c, std::ostream* out) { *out << c.name; }
};

// In the table, NRCPChecksumOverChangedData shows the NRCP checksum falling as the byte sum rises.
// In the read at 200, byte 23 drops from 0xC8 to 0x90, a fall of 0x38, so the expected checksum
// rises from 0xCD to 0x105, kept to 0x05.
class RequestViolationTest : public testing::TestWithParam<ViolationCase> {};

TEST_P(RequestViolationTest, IsNotAnsweredAndIsRecorded) {
    const auto& c = GetParam();
    RadioSession session(RadioModel::zp5k);
    // Unlocking first means a frame can be refused only for its form, not because writes are
    // locked.
    session.unlock();
    // Clears the connect and identity exchange, so the single expected violation and an empty
    // received list are all that is logged.
    session.radio().clearLog();
    const Bytes memory = session.radio().memory();

    // A refused frame gets no reply at all, so ask waits out its whole second and returns nothing.
    EXPECT_FALSE(session.ask(c.sent));
    ASSERT_EQ(session.radio().violations().size(), 1u);
    EXPECT_EQ(session.radio().violations()[0].reason, c.reason);
    EXPECT_EQ(session.radio().violations()[0].bytes, c.sent);
    EXPECT_THAT(session.radio().received(), IsEmpty());
    EXPECT_EQ(session.radio().memory(), memory);
    EXPECT_FALSE(test_support::recordedNoViolation(session.radio()));

    // The radio resynchronises and answers the next well-formed request.
    EXPECT_TRUE(session.ask(read0));
    // The follow-up read is answered and adds no violation of its own.
    EXPECT_EQ(session.radio().violations().size(), 1u);
}

// Worked against read0 as laid out above: bytes 10 and 11 hold the frame checksum low byte first,
// so flipping byte 10 turns 0x58 into 0x59. Flipping byte 23 is reported as a frame fault, so the
// frame checksum covers the packet and is checked before any NRCP field. The NRCP length at 15 and
// 16 is 0x0C = 12, so 0x01 in byte 16 makes 0x010C = 268. With two wrong header bytes, only the
// first in byte order is reported.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RequestViolationTest,
    testing::Values(
        ViolationCase{"FrameChecksum", flipped(read0, 10),
                      "frame checksum 0x9E59, expected 0x9E58"},
        ViolationCase{"ByteChangedAfterSealing", flipped(read0, 23),
                      "frame checksum 0x9E58, expected 0x9D58"},
        ViolationCase{"LengthBelowTheHeader",
                      {0x7E, 0x01, 0x00, 0x00, 0x20, 0x10, 0x00, 0x01, 0x00, 0x0B, 0x00, 0x00},
                      "frame length byte 11, below the 12-byte header"},
        ViolationCase{"LengthHighByte", withHeaderByte(read0, 8, 0x01),
                      "length high byte 0x01, expected 0x00"},
        ViolationCase{"Version", withHeaderByte(read0, 1, 0x00),
                      "header byte 1 (version) 0x00, expected 0x01"},
        ViolationCase{"Block", withHeaderByte(read0, 2, 0x01),
                      "header byte 2 (block) 0x01, expected 0x00"},
        ViolationCase{"Opcode", withHeaderByte(read0, 3, 0xFD), "unknown frame opcode 0xFD"},
        ViolationCase{"SourceAndDestinationSwapped",
                      withHeaderByte(withHeaderByte(read0, 4, 0x10), 5, 0x20),
                      "header byte 4 (source) 0x10, expected 0x20"},
        ViolationCase{"Destination", withHeaderByte(read0, 5, 0x11),
                      "header byte 5 (destination) 0x11, expected 0x10"},
        ViolationCase{"PacketNumberIncremented", withHeaderByte(read0, 7, 0x02),
                      "header byte 7 (packet number low byte) 0x02, expected 0x01"},
        ViolationCase{"PacketNumberBigEndianSwapped",
                      withHeaderByte(withHeaderByte(read0, 6, 0x01), 7, 0x00),
                      "header byte 6 (packet number high byte) 0x01, expected 0x00"},
        ViolationCase{"ConnectionRequestAsVersion1", withHeaderByte(N::connect(), 1, 0x01),
                      "header byte 1 (version) 0x01, expected 0x00"},
        ViolationCase{"ConnectionRequestWithPacketNumber1", withHeaderByte(N::connect(), 7, 0x01),
                      "header byte 7 (packet number low byte) 0x01, expected 0x00"},
        ViolationCase{"ConnectionRequestWithPayload", connectWithPayload(),
                      "connection request with 1 payload bytes"},
        ViolationCase{"DataFrameWithoutPacket", N::nrnp({}),
                      "NRCP packet of 0 bytes, shorter than the 7 of an empty one"},
        ViolationCase{"PacketWithoutChecksumAndEnd", N::nrnp({0x02, 0xC6, 0x01, 0x00, 0x00}),
                      "NRCP packet of 5 bytes, shorter than the 7 of an empty one"},
        ViolationCase{"NRCPStartByte", withPacketByte(read0, 12, 0x03),
                      "NRCP start byte 0x03, expected 0x02"},
        ViolationCase{"NRCPEndByte", withHeaderByte(read0, 30, 0x02),
                      "NRCP end byte 0x02, expected 0x03"},
        ViolationCase{"NRCPLengthField", withPacketByte(read0, 15, 13),
                      "NRCP length field 13, but 12 data bytes follow"},
        ViolationCase{"NRCPLengthFieldHighByte", withPacketByte(read0, 16, 1),
                      "NRCP length field 268, but 12 data bytes follow"},
        ViolationCase{"NRCPChecksum", withHeaderByte(read0, 29, 0x94),
                      "NRCP checksum 0x94, expected 0x95"},
        ViolationCase{"NRCPChecksumOverChangedData",
                      withHeaderByte(N::memoryRead(200, 200), 23, 0x90),
                      "NRCP checksum 0xCD, expected 0x05"},
        ViolationCase{"UnknownCommand", N::nrnp(N::nrcp(0x01C9, {})), "unknown command 0x01C9"},
        ViolationCase{"CommandBigEndian", withPacketByte(withPacketByte(read0, 13, 0x01), 14, 0xC7),
                      "unknown command 0xC701"},
        ViolationCase{"IdentityShortOfItsModeBytes", N::nrnp(N::nrcp(N::Command::identity, {4})),
                      "command 0x01C5 with 1 data bytes, expected 17"},
        ViolationCase{"ClosingWithoutData", N::nrnp(N::nrcp(N::Command::closing, {})),
                      "command 0x01C6 with 0 data bytes, expected 1"},
        ViolationCase{"ReadWithPayload", N::nrnp(N::nrcp(N::Command::memoryRead, Bytes(14, 0x00))),
                      "command 0x01C7 with 14 data bytes, expected 12"},
        ViolationCase{"WriteLengthFieldShort", withPacketByte(write694, 27, 199),
                      "memory write length field 199, but 200 payload bytes follow"},
        ViolationCase{"WriteLengthFieldLong", withPacketByte(write694, 28, 0x01),
                      "memory write length field 456, but 200 payload bytes follow"},
        ViolationCase{"WriteWithoutItsHeader",
                      N::nrnp(N::nrcp(N::Command::memoryWrite, Bytes(10, 0x00))),
                      "memory write of 10 data bytes, shorter than its 12-byte header"},
        ViolationCase{"BytesOutsideAFrame", {0x13, 0x37, 0x00}, "bytes outside a frame"}),
    [](const auto& info) { return info.param.name; });

// requestFault must find nothing in any builder output. This includes a read ending at 129800 +
// 200 = 130000 and a write ending at 126294 + 83 = 126377.
TEST(RequestChecks, PassEveryRequestTheProgramBuilds) {
    const Bytes requests[] = {
        N::connect(),
        N::identityRequest(0),
        N::identityRequest(2),
        N::identityRequest(4),
        N::identityRequest(7),
        N::preambleRequest(),
        N::memoryRead(0, 200),
        N::memoryRead(129'800, 200),
        N::memoryWrite(148, Bytes(6, 0xFF)),
        N::memoryWrite(694, Bytes(200, 0x7E)),
        N::memoryWrite(126'294, Bytes(83, 0x03)),
        N::memoryWrite(126'294, Bytes(101, 0x02)),
        N::capabilityRequest(),
        N::closingRequest(),
    };
    for (const Bytes& request : requests) {
        EXPECT_EQ(requestFault(request), std::nullopt) << testing::PrintToString(request);
    }
}

// After a refused frame, the bytes skipped up to the next frame start are filed with that frame's
// violation, even 0x37, which was written in a later call. A stray byte after a well-formed frame
// becomes its own violation.
TEST(RequestChecks, BytesSkippedAfterARefusedFrameStayWithIt) {
    RadioSession session(RadioModel::zp5k);
    session.connect();
    const Bytes damaged = flipped(read0, 20);
    Bytes sent = damaged;
    sent.insert(sent.end(), {0x00, 0x13});
    session.stream.write(sent);
    session.stream.write({0x37});
    // read0 is answered, so the skipping stopped at its start byte.
    EXPECT_TRUE(session.ask(read0));
    session.stream.write({0x42});
    // The lone 0x42 is not a frame and gets no reply.
    EXPECT_FALSE(session.stream.nextFrame(1.0));

    const auto& violations = session.radio().violations();
    ASSERT_EQ(violations.size(), 2u);
    EXPECT_THAT(violations[0].reason, StartsWith("frame checksum"));
    Bytes skipped = sent;
    skipped.push_back(0x37);
    EXPECT_EQ(violations[0].bytes, skipped);
    EXPECT_EQ(violations[1], (Violation{"bytes outside a frame", {0x42}}));
}

// The write arrives one byte per call, followed by a read. Only whole frames are judged, so no
// violation appears and the write is received exactly once, although the session is only connected
// and not unlocked.
TEST(RequestChecks, FramesCutAcrossArrivalsAreWhole) {
    RadioSession session(RadioModel::zp5k);
    session.connect();
    for (std::size_t i = 0; i < write694.size(); ++i) {
        session.stream.write({write694[i]});
    }
    session.stream.write(read0);
    EXPECT_TRUE(session.stream.nextFrame(1.0));
    EXPECT_TRUE(test_support::recordedNoViolation(session.radio()));
    EXPECT_EQ(session.radio().countReceived(N::Command::memoryWrite), 1u);
}

}  // namespace
}  // namespace ferrolink::sim
