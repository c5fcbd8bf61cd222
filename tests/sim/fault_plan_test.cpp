/*
 * Tests the simulated radio's fault plan. Each ReplyFault picks requests through a RequestMatch
 * and alters or withholds the reply. Other fault settings cut power after a number of write
 * blocks, pull the cable, keep byte ranges from taking a write, change the identity after a power
 * cycle, or make port calls fail. Each test puts its faults into the radio's plan before
 * connecting or unlocking the session. It then sends frames and checks what the program's frame
 * stream receives.
 */
#include "sim/fault_plan.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "link/identity.hpp"
#include "link/norix_serial_error.hpp"
#include "link/replies.hpp"
#include "radio_session.hpp"
#include "sim/radio_frames.hpp"

namespace ferrolink::sim {
namespace {

namespace N = NorixSerialReader;
using namespace std::chrono_literals;

RequestMatch readAt(std::uint32_t address) {
    // This matches memory reads of one start address, and writes() below matches every memory
    // write.
    return RequestMatch{}.command(N::Command::memoryRead).at(address);
}
RequestMatch writes() {
    return RequestMatch{}.command(N::Command::memoryWrite);
}

// Returns nullopt when no frame arrived or readReplyPayload rejects the frame for this address.
// The payload is copied into Bytes so results can be compared with ==.
std::optional<Bytes> payloadOf(const std::optional<Bytes>& frame, std::uint32_t address) {
    if (!frame) {
        return std::nullopt;
    }
    const auto payload = N::readReplyPayload(*frame, address);
    return payload ? std::optional<Bytes>(Bytes(payload->begin(), payload->end())) : std::nullopt;
}

TEST(FaultPlan, ReplyFaultsOnARead) {
    const Bytes lateIdentity = RadioFrames::identityFrame(RadioModel::zp5k, "5K0000001");
    const struct {
        const char* name;
        ReplyFault fault;
        /// What the program's frame stream makes of the reply to reading address 200.
        std::function<void(RadioSession&, const std::optional<Bytes>&)> check;
    } cases[] = {
        {"silence", ReplyFault::silence(readAt(200)),
         [](auto&, const auto& frame) { EXPECT_FALSE(frame); }},
        {"corrupt byte", ReplyFault::corruptByte(readAt(200), 100),
         [](auto&, const auto& frame) { EXPECT_FALSE(frame); }},
        {"garbage before", ReplyFault::garbageBefore(readAt(200), {0x00, 0x7E, 0x05, 0xFF}),
         [](auto&, const auto& frame) { EXPECT_TRUE(payloadOf(frame, 200)); }},
        {"wrong address", ReplyFault::wrongAddress(readAt(200), 400),
         [](auto&, const auto& frame) {
             // The reply claims address 400, so it is rejected as a reply to 200 but accepted for
             // 400.
             EXPECT_FALSE(payloadOf(frame, 200));
             EXPECT_TRUE(payloadOf(frame, 400));
         }},
        {"short reply", ReplyFault::payloadLength(readAt(200), 120),
         [](auto& s, const auto& frame) {
             // A payload length of 120 cuts the reply to memory bytes 200 through 319, and
             // readReplyPayload still accepts it.
             EXPECT_EQ(payloadOf(frame, 200),
                       Bytes(s.radio().memory().begin() + 200, s.radio().memory().begin() + 320));
         }},
        {"extra frame before", ReplyFault::extraFrameBefore(readAt(200), lateIdentity),
         [&](auto& s, const auto& frame) {
             // The extra identity frame arrives first, and the real reply follows as the next
             // frame within one second.
             EXPECT_EQ(frame, lateIdentity);
             EXPECT_TRUE(payloadOf(s.stream.nextFrame(1.0), 200));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session for each case keeps one case's fault from reaching the next.
        RadioSession session(RadioModel::zp5k);
        session.radio().faults().replies.push_back(c.fault);
        session.connect();
        c.check(session, session.ask(N::memoryRead(200, 200)));
        // Only the selected request is affected.
        EXPECT_TRUE(payloadOf(session.ask(N::memoryRead(400, 200)), 400));
    }
}

TEST(FaultPlan, LongerReplyThanTheMemoryHoldsReadsErasedBytesPastTheEnd) {
    RadioSession session(RadioModel::zp5k);
    // The 200 bytes requested at 129,800 end at 130,000. The forced length of 220 reads 20 bytes
    // past that end, and they come back erased as 0xFF.
    session.radio().faults().replies.push_back(ReplyFault::payloadLength(readAt(129'800), 220));
    session.connect();
    const auto payload = payloadOf(session.ask(N::memoryRead(129'800, 200)), 129'800);
    ASSERT_TRUE(payload);
    ASSERT_EQ(payload->size(), 220u);
    EXPECT_EQ(Bytes(payload->begin() + 200, payload->end()), Bytes(20, 0xFF));
}

TEST(FaultPlan, MalformedAcknowledgementsStillArriveAsWholeFrames) {
    const struct {
        const char* name;
        ReplyFault fault;
    } cases[] = {
        {"33 bytes", ReplyFault::ackLength33(writes())},
        {"byte 21 cleared", ReplyFault::ackFlagCleared(writes())},
        {"result byte 17", ReplyFault::ackResultNonZero(writes(), 17)},
        {"result byte 20", ReplyFault::ackResultNonZero(writes(), 20)},
        {"previous block's address", ReplyFault::wrongAddress(writes(), 694)},
    };
    // Each malformed acknowledgement is still a whole frame that isReplyTo takes as a write reply.
    // isValidWriteAcknowledgement rejects each one for address 894 and length 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RadioSession session(RadioModel::zp5ki);
        session.radio().faults().replies.push_back(c.fault);
        session.unlock();
        const auto ack = session.ask(N::memoryWrite(894, Bytes(200, 0x22)));
        ASSERT_TRUE(ack);
        EXPECT_TRUE(N::isReplyTo(*ack, N::Command::memoryWrite));
        EXPECT_FALSE(N::isValidWriteAcknowledgement(*ack, 894, 200));
    }
}

TEST(FaultPlan, SelectsRequestsByNumber) {
    RadioSession session(RadioModel::zp5k);
    auto& faults = session.radio().faults();
    // nth(2) silences only the second read at 200. The identity match for mode 4 silences two
    // requests starting with the second, so the reads give y n y and the identity requests give y
    // n n y.
    faults.replies.push_back(ReplyFault::silence(readAt(200).nth(2)));
    faults.replies.push_back(
        ReplyFault::silence(RequestMatch{}.command(N::Command::identity).mode(4).from(2).times(2)));
    session.connect();
    std::string answered;
    for (int i = 0; i < 3; ++i) {
        answered += session.ask(N::memoryRead(200, 200)) ? 'y' : 'n';
    }
    for (int i = 0; i < 4; ++i) {
        answered += session.ask(N::identityRequest(4)) ? 'y' : 'n';
    }
    EXPECT_EQ(answered, "ynyynny");
}

TEST(FaultPlan, SplitReplyCompletesOnlyAfterThePause) {
    RadioSession session(RadioModel::zp5k);
    // The reply is split after 100 bytes with a 300 ms pause. A 250 ms wait returns no frame,
    // though the first part is buffered, and the next wait completes it.
    session.radio().faults().replies.push_back(ReplyFault::split(readAt(200), 100, 300ms));
    session.connect();
    session.stream.write(N::memoryRead(200, 200));
    EXPECT_FALSE(session.stream.nextFrame(0.25));
    EXPECT_GT(session.stream.bufferedBytes(), 0u);
    EXPECT_TRUE(payloadOf(session.stream.nextFrame(0.25), 200));
}

TEST(FaultPlan, PowerLossAfterABlockSilencesTheRadioUntilPowerCycled) {
    RadioSession session(RadioModel::zp5ki);
    // After two acknowledged blocks, the third write gets no reply and is not stored. Even connect
    // goes unanswered until the radio is power cycled.
    session.radio().faults().powerLossAfterBlock = 2;
    session.unlock();
    EXPECT_TRUE(session.ask(N::memoryWrite(148, Bytes(6, 1))));
    EXPECT_TRUE(session.ask(N::memoryWrite(694, Bytes(200, 1))));
    EXPECT_FALSE(session.ask(N::memoryWrite(894, Bytes(200, 1))));
    EXPECT_FALSE(session.ask(N::connect()));
    EXPECT_NE(session.radio().memory()[894], 1);

    session.radio().powerCycle();
    EXPECT_EQ(session.ask(N::connect()), N::connectReply());
}

TEST(FaultPlan, PulledCableFailsEveryReadWithEIO) {
    RadioSession session(RadioModel::zp5k);
    // The read at 400 pulls the cable. After one second on the cable's clock, a read on the port
    // returns -1 with EIO.
    session.radio().faults().cablePulledAt = readAt(400);
    session.connect();
    EXPECT_TRUE(session.ask(N::memoryRead(200, 200)));
    session.stream.write(N::memoryRead(400, 200));
    std::uint8_t buffer[16];
    session.cable.clock().advance(1s);
    const IoResult result = session.port->read(buffer, sizeof buffer);
    EXPECT_EQ(result.count, -1);
    EXPECT_EQ(result.error, EIO);
}

TEST(FaultPlan, PulledCableIsPulledOnceAndWorksWhenPluggedInAgain) {
    RadioSession session(RadioModel::zp5k);
    session.radio().faults().cablePulledAt = readAt(400);
    session.connect();
    // The read at 400 that pulls the cable reaches the radio and throws. After plugCableIn, the
    // same read succeeds, so the radio counts two reads; the read at 600 never arrived.
    EXPECT_THROW(session.ask(N::memoryRead(400, 200)), NorixSerialError);
    // Bytes sent while the cable is out never reach the radio.
    session.stream.write(N::memoryRead(600, 200));
    EXPECT_THROW(session.stream.nextFrame(0.5), NorixSerialError);
    session.radio().plugCableIn();
    EXPECT_FALSE(session.radio().cablePulled());
    EXPECT_TRUE(payloadOf(session.ask(N::memoryRead(400, 200)), 400));
    EXPECT_EQ(session.radio().countReceived(N::Command::memoryRead), 2u);
}

TEST(FaultPlan, BytesThatDoNotStickAreAcknowledgedButKeepTheirValue) {
    RadioSession session(RadioModel::zp5k);
    // The range end is exclusive: bytes 700 and 701 keep their values, while 699 and 702 take the
    // write. The acknowledgement stays valid all the same.
    session.radio().faults().nonStickyRanges.push_back({700, 702});
    const Bytes before = session.radio().memory();
    session.unlock();
    const auto ack = session.ask(N::memoryWrite(694, Bytes(200, 0xA5)));
    ASSERT_TRUE(ack);
    EXPECT_TRUE(N::isValidWriteAcknowledgement(*ack, 694, 200));
    const Bytes& after = session.radio().memory();
    EXPECT_EQ(after[699], 0xA5);
    EXPECT_EQ(after[700], before[700]);
    EXPECT_EQ(after[701], before[701]);
    EXPECT_EQ(after[702], 0xA5);
}

TEST(FaultPlan, AnotherRadioAnswersAfterThePowerCycle) {
    RadioSession session(RadioModel::zp5ki);
    const Bytes other = RadioFrames::identityFrame(RadioModel::zp5ki, "KI0000002");
    // After the power cycle the radio answers with this other identity frame, so the printable
    // identities before and after differ.
    session.radio().faults().identityAfterPowerCycle = other;
    session.connect();
    const auto first = session.ask(N::identityRequest(4));
    session.radio().powerCycle();
    session.connect();
    const auto second = session.ask(N::identityRequest(4));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*second, other);
    EXPECT_NE(N::printableIdentity(*first), N::printableIdentity(*second));
}

TEST(FaultPlan, PortFaults) {
    SimulatedCable cable(RadioModel::zp5k);
    auto& port = cable.radio().faults().port;
    // With an open error set, the opener throws openFailed carrying strerror's text for that
    // errno, and no port counts as opened.
    port.openError = ENOENT;
    try {
        cable.opener()("/dev/ttyUSB9");
        FAIL() << "open should fail";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::openFailed);
        EXPECT_EQ(error.text(), std::strerror(ENOENT));
    }
    EXPECT_EQ(cable.portsOpened(), 0u);

    // These values let open succeed, make line settings return EIO and modem lines return ENOTTY,
    // and make writes fail with EAGAIN, so no byte reaches the radio.
    port = {0, EIO, ENOTTY, true};
    auto opened = cable.opener()("/dev/ttyUSB9");
    EXPECT_EQ(opened->applyLineSettings(), EIO);
    EXPECT_EQ(opened->setModemLines(false), ENOTTY);
    const std::uint8_t byte = 0x7E;
    const IoResult result = opened->write(&byte, 1);
    EXPECT_EQ(result.count, -1);
    EXPECT_EQ(result.error, EAGAIN);
    EXPECT_EQ(cable.bytesToRadio(), 0u);
}

}  // namespace
}  // namespace ferrolink::sim
