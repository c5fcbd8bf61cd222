/*
 * Exercises the simulated radio through a RadioSession. The radio must answer only after a connect
 * and identify as each model. Its read replies must use the reply layout and checksum, and a ZP5Ki
 * must stay silent on reads starting in its gaps. Writes must be stored only after identity mode 7
 * unlocks the radio. After a power cycle, address 0 must read as erased until identity mode 0.
 * Frames with a bad checksum must be ignored, and each request must be logged as a short text.
 */
#include "sim/simulated_radio.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "link/identity.hpp"
#include "link/replies.hpp"
#include "radio_session.hpp"
#include "sim/radio_frames.hpp"

namespace ferrolink::sim {
namespace {

namespace N = NorixSerialReader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Copies count bytes starting at from; the caller keeps from + count within bytes.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(SimulatedRadio, AnswersOnlyOnceConnected) {
    RadioSession session(RadioModel::zp5k);
    // Before a connect, even a well-formed identity request goes unanswered.
    EXPECT_FALSE(session.ask(N::identityRequest(4)));
    EXPECT_EQ(session.ask(N::connect()), N::connectReply());
    EXPECT_TRUE(session.ask(N::identityRequest(4)));
}

TEST(SimulatedRadio, IdentifiesByModel) {
    for (RadioModel model : allRadioModels) {
        SCOPED_TRACE(std::string(rawValue(model)));
        RadioSession session(model);
        session.connect();
        const auto identity = session.ask(N::identityRequest(4));
        ASSERT_TRUE(identity);
        EXPECT_TRUE(N::isReplyTo(*identity, N::Command::identity));
        EXPECT_EQ(N::detectedModel(*identity), model);
        EXPECT_THAT(N::printableIdentity(*identity),
                    HasSubstr(std::string(RadioFrames::defaultSerial(model))));
        for (std::uint8_t mode : {0, 2, 7}) {
            const auto reply = session.ask(N::identityRequest(mode));
            ASSERT_TRUE(reply) << int(mode);
            EXPECT_TRUE(N::isReplyTo(*reply, N::Command::identity)) << int(mode);
        }
        // Only the ZP5Ki answers the preamble request, while each model answers the capability
        // request.
        EXPECT_EQ(session.ask(N::preambleRequest()).has_value(), model == RadioModel::zp5ki);
        EXPECT_TRUE(N::isReplyTo(*session.ask(N::capabilityRequest()), N::Command::capability));
    }
}

TEST(SimulatedRadio, ReadRepliesCarryTheMemoryInTheReplyLayout) {
    RadioSession session(RadioModel::zp5k);
    session.connect();
    for (std::uint32_t address : {0u, 200u, 129'800u}) {
        SCOPED_TRACE(address);
        const auto frame = session.ask(N::memoryRead(address, 200));
        ASSERT_TRUE(frame);
        // 232 bytes: the 12-byte header, then the start byte, two command bytes, a two-byte
        // length, 213 data bytes from 17 to 229, the checksum and the end byte.
        ASSERT_EQ(frame->size(), 232u);
        EXPECT_EQ(slice(*frame, 12, 5), (Bytes{0x02, 0xC7, 0x81, 213, 0x00}));
        EXPECT_EQ(slice(*frame, 17, 7), (Bytes{0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}));
        // The reply echoes the address at 24 and the count at 28, and its 200 payload bytes run
        // from 30 up to the checksum at 230.
        EXPECT_EQ(readUInt32LE(*frame, 24), address);
        EXPECT_EQ(readUInt16LE(*frame, 28), 200);
        const auto payload = N::readReplyPayload(*frame, address);
        ASSERT_TRUE(payload);
        EXPECT_EQ(Bytes(payload->begin(), payload->end()),
                  slice(session.radio().memory(), address, 200));
        // The expected checksum is 0x32 minus the sum of bytes 13 to 229, kept to its low byte.
        std::uint32_t sum = 0;
        for (std::size_t i = 13; i < 230; ++i) {
            sum += (*frame)[i];
        }
        EXPECT_EQ((*frame)[230], (0x32 - sum) & 0xFF);
        EXPECT_EQ((*frame)[231], 0x03);
    }
}

TEST(SimulatedRadio, KiIsSilentForReadsStartingInItsFourGaps) {
    const struct {
        std::uint32_t address;
        bool kiAnswers;
    } cases[] = {
        {85'000, true},  {85'200, false},  {85'400, false},  {85'600, true},
        {95'800, true},  {96'000, false},  {98'600, false},  {98'800, true},
        {108'800, true}, {109'000, false}, {110'200, false}, {110'400, true},
        {120'600, true}, {120'800, false}, {124'000, false}, {124'200, true},
    };
    // Each gap is probed at its edges. A read ending at the gap's start and one starting at its
    // end are answered; reads starting inside are not. For example, 85000 is answered, 85200 and
    // 85400 are silent, and 85600 is answered again. The ZP5K answers every one.
    RadioSession ki(RadioModel::zp5ki);
    RadioSession zp5k(RadioModel::zp5k);
    ki.connect();
    zp5k.connect();
    for (const auto& c : cases) {
        EXPECT_EQ(ki.ask(N::memoryRead(c.address, 200)).has_value(), c.kiAnswers) << c.address;
        EXPECT_TRUE(zp5k.ask(N::memoryRead(c.address, 200))) << c.address;
    }
}

TEST(SimulatedRadio, StoresWritesOnlyWhileUnlocked) {
    RadioSession session(RadioModel::zp5ki);
    const Bytes payload(200, 0x5A);
    // A write counts only if an acknowledgement arrives and is valid for address 694 and 200
    // bytes.
    auto write = [&] {
        const auto ack = session.ask(N::memoryWrite(694, payload));
        return ack && N::isValidWriteAcknowledgement(*ack, 694, 200);
    };
    auto stored = [&] { return slice(session.radio().memory(), 694, 200) == payload; };

    session.connect();
    EXPECT_FALSE(write());
    EXPECT_FALSE(stored());

    // Identity mode 7 unlocks the radio, so the same write is now acknowledged and stored.
    session.ask(N::identityRequest(7));
    EXPECT_TRUE(write());
    EXPECT_TRUE(stored());

    // Closing ends the session; a new one starts locked.
    session.ask(N::closingRequest());
    // Memory is set to 0 directly, so a write stored by the new, locked session would show.
    session.radio().memory()[694] = 0;
    session.connect();
    EXPECT_FALSE(write());
    EXPECT_EQ(session.radio().memory()[694], 0);

    session.ask(N::identityRequest(7));
    // A power cycle relocks the radio even after the unlocking identity request.
    session.radio().powerCycle();
    session.connect();
    EXPECT_FALSE(write());
    // Only the one write made while unlocked was ever stored.
    EXPECT_EQ(session.radio().storedWrites(), 1u);
}

TEST(SimulatedRadio, AcknowledgesAWriteIn32WellFormedBytes) {
    RadioSession session(RadioModel::zp5k);
    session.unlock();
    const auto ack = session.ask(N::memoryWrite(126'294, Bytes(101, 0x11)));
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->size(), 32u);
    // The acknowledgement is 32 bytes and echoes the write's address at 24 and its 101-byte length
    // at 28.
    EXPECT_EQ(slice(*ack, 13, 2), (Bytes{0xC8, 0x81}));
    EXPECT_EQ(slice(*ack, 17, 5), (Bytes{0x00, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(readUInt32LE(*ack, 24), 126'294u);
    EXPECT_EQ(readUInt16LE(*ack, 28), 101);
    EXPECT_TRUE(N::isValidWriteAcknowledgement(*ack, 126'294, 101));
}

TEST(SimulatedRadio, ColdStartReadsAddressZeroAsErasedUntilWoken) {
    RadioSession session(RadioModel::zp5k);
    const Bytes memory = session.radio().memory();
    auto block = [&](std::uint32_t address) {
        const auto frame = session.ask(N::memoryRead(address, 200));
        const auto payload = N::readReplyPayload(*frame, address);
        return Bytes(payload->begin(), payload->end());
    };

    session.radio().powerCycle();
    session.connect();
    // After the power cycle, block 0 reads as all 0xFF while block 200 reads normally.
    EXPECT_EQ(block(0), Bytes(200, 0xFF));
    EXPECT_EQ(block(200), slice(memory, 200, 200));
    session.ask(N::identityRequest(4));
    EXPECT_EQ(block(0), Bytes(200, 0xFF)) << "only the wake request ends a cold start";
    session.ask(N::identityRequest(0));
    EXPECT_EQ(block(0), slice(memory, 0, 200));

    // With staysCold set, even identity mode 0 leaves address 0 reading as erased.
    session.radio().faults().staysCold = true;
    session.radio().powerCycle();
    session.connect();
    session.ask(N::identityRequest(0));
    EXPECT_EQ(block(0), Bytes(200, 0xFF));
}

TEST(SimulatedRadio, IgnoresFramesThatFailTheirChecksum) {
    RadioSession session(RadioModel::zp5k);
    session.connect();
    Bytes damaged = N::memoryRead(200, 200);
    // One flipped packet bit breaks the frame checksum, so the radio counts the frame as rejected
    // and sends nothing back.
    damaged[20] ^= 0x01;
    EXPECT_FALSE(session.ask(damaged));
    EXPECT_EQ(session.radio().rejectedFrames(), 1u);
    // The stream resynchronises on the next frame.
    EXPECT_TRUE(session.ask(N::memoryRead(200, 200)));
}

TEST(SimulatedRadio, RecordsTheConversation) {
    RadioSession session(RadioModel::zp5ki);
    session.unlock();
    session.ask(N::preambleRequest());
    session.ask(N::memoryRead(85'200, 200));
    session.ask(N::memoryWrite(148, Bytes(6, 0)));
    session.ask(N::capabilityRequest());
    session.ask(N::closingRequest());
    // Each request becomes one entry: identity carries its mode, a read its address, and a write
    // its address and length, as in 148+6.
    EXPECT_THAT(session.radio().conversation(),
                ElementsAre("connect", "identity 7", "preamble", "read 85200", "write 148+6",
                            "capability", "closing"));
    // countReceived can also filter on the identity mode.
    EXPECT_EQ(session.radio().countReceived(N::Command::identity, 7), 1u);
    EXPECT_EQ(session.radio().countReceived(N::Command::memoryWrite), 1u);
}

}  // namespace
}  // namespace ferrolink::sim
