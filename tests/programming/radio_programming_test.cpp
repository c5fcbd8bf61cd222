/*
 * Exercises the two model-specific write operations against a simulated radio: the exact request
 * sequence and bytes written, refusal of another radio or a bad target before anything is written,
 * and how silences, late replies and malformed acknowledgements stop a write with a given error
 * kind and text. Each test builds a SimulatedLink, adds faults through its radio's faults(), then
 * runs program, programRadio or failedProgram from the shared fixture. The checks then read the
 * radio's log of received requests, its conversation and memory, and the cable's counts of opened
 * and closed ports. Most suites are parameterized so that every case runs on both models.
 */
#include "programming/radio_programming.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "formats/radio_identity.hpp"
#include "formats/rcd_document.hpp"
#include "link/frames.hpp"
#include "link/identity.hpp"
#include "link/norix_serial_error.hpp"
#include "programming/write_plans.hpp"
#include "programming_fixture.hpp"
#include "sim/radio_frames.hpp"
#include "support/printers.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

using sim::ReplyFault;
using sim::RequestMatch;
using test_support::SimulatedLink;
using namespace test_fixture;
using Kind = NorixSerialError::Kind;
using namespace std::chrono_literals;

// Runs each test once per model, named by the model's raw value.
class ProgramModelTest : public testing::TestWithParam<RadioModel> {};

INSTANTIATE_TEST_SUITE_P(Models, ProgramModelTest,
                         testing::Values(RadioModel::zp5ki, RadioModel::zp5k),
                         [](const auto& info) { return std::string(rawValue(info.param)); });

// The write returns 630, the number of blocks acknowledged. A byte map built from the model's
// address plan marks the bytes that must now hold the target, and every other byte must keep its
// earlier value.
TEST_P(ProgramModelTest, SendsTheSequenceAndWritesExactlyThePlannedBytes) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    const Bytes before = link.radio().memory();
    const Bytes target = targetImage();

    EXPECT_EQ(program(model, link, target), 630);

    EXPECT_EQ(link.radio().conversation(), expectedConversation(model));
    EXPECT_EQ(link.radio().storedWrites(), 630u);
    std::vector<bool> written(radioImageSize, false);
    for (const auto& block : writeAddressPlan(model)) {
        std::fill_n(written.begin() + block.address, block.length, true);
    }
    const Bytes& after = link.radio().memory();
    for (std::size_t i = 0; i < radioImageSize; ++i) {
        ASSERT_EQ(after[i], written[i] ? target[i] : before[i]) << "byte " << i;
    }
    EXPECT_EQ(link.cable.portsOpened(), 1u);
    EXPECT_EQ(link.cable.portsClosed(), 1u);
}

TEST_P(ProgramModelTest, RefusesAnotherRadioBeforeWriting) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    const std::string expected = printableIdentity(link.radio().identity());
    std::string serial(sim::RadioFrames::defaultSerial(model));
    // The last digit of the default serial is switched, '1' to '2' and anything else to '1', so
    // the identity always differs from the expected one.
    serial.back() = serial.back() == '1' ? '2' : '1';
    link.radio().setIdentity(sim::RadioFrames::identityFrame(model, serial));
    const std::string swapped = printableIdentity(link.radio().identity());
    ASSERT_NE(swapped, expected);

    try {
        model == RadioModel::zp5ki ? programKi(cablePath, targetImage(), expected, link.context)
                                   : programZP5K(cablePath, targetImage(), expected, link.context);
        ADD_FAILURE() << "another radio was written";
    } catch (const NorixSerialError& error) {
        const std::string same = model == RadioModel::zp5ki ? "same ZP5Ki" : "same ZP5K";
        EXPECT_EQ(error.kind(), Kind::wrongModel);
        EXPECT_EQ(std::string(error.what()), "The connected radio did not identify as a " + same +
                                                 " (" + swapped +
                                                 "). Nothing was read or changed.");
    }
    // The refusal comes before any memory read or write, and the port is still closed afterwards.
    EXPECT_EQ(link.radio().countReceived(Command::memoryRead), 0u);
    EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), 0u);
    EXPECT_EQ(link.cable.portsClosed(), link.cable.portsOpened());
}

TEST_P(ProgramModelTest, RefusesARadioThatOnlySharesThePrintableIdentity) {
    // A serial number with a blank, a slash or a letter outside ASCII is a piece the printable
    // identity drops: both radios show the same text, only the reply's own bytes tell them apart.
    const RadioModel model = GetParam();
    // The byte "\xC3" is a separate literal from the digits after it; in one literal, the hex
    // escape would take in the following '1' as well.
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"SN 1000001", "SN 2000002"},
        {"SN/1000001", "SN/2000002"},
        {"SN\xC3" "1000001", "SN\xC3" "2000002"}};
    for (const auto& [readSerial, attachedSerial] : pairs) {
        SimulatedLink link(model);
        const Bytes read = sim::RadioFrames::identityFrame(model, readSerial);
        // The expected identity carries both the printable text and the digest of the reply's
        // bytes. The attached radio matches only the text, so the write must be refused as
        // wrongModel, with the identity in the message.
        const RadioIdentity expected{printableIdentity(read), identityDigest(read)};
        link.radio().setIdentity(sim::RadioFrames::identityFrame(model, attachedSerial));
        ASSERT_EQ(printableIdentity(link.radio().identity()), expected.text) << readSerial;

        try {
            programRadio(model, cablePath, targetImage(), expected, link.context);
            ADD_FAILURE() << "another radio was written: " << attachedSerial;
        } catch (const NorixSerialError& error) {
            EXPECT_EQ(error.kind(), Kind::wrongModel);
            EXPECT_THAT(std::string(error.what()), testing::HasSubstr(", identity "));
        }
        EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), 0u) << readSerial;

        // The radio that was read is written.
        SimulatedLink same(model);
        same.radio().setIdentity(read);
        EXPECT_EQ(programRadio(model, cablePath, targetImage(), expected, same.context), 630);
    }
}

// A target one byte short, and a target with byte 2 set to 'X', must both fail as
// invalidRadioImage while portsOpened is still 0.
TEST_P(ProgramModelTest, RefusesATargetWithoutTheMarkerBeforeOpeningThePort) {
    const RadioModel model = GetParam();
    Bytes shortTarget = targetImage();
    shortTarget.pop_back();
    Bytes markerMoved = targetImage();
    markerMoved[2] = 'X';
    for (const Bytes& target : {shortTarget, markerMoved}) {
        SimulatedLink link(model);
        EXPECT_EQ(failedProgram(model, link, target).kind(), Kind::invalidRadioImage);
        EXPECT_EQ(link.cable.portsOpened(), 0u);
    }
}

// Silences the acknowledgement of the first planned block, at 148 (0x00094), and of the last, at
// 126294 (0x1ED56). The message shows the address as five hex digits, the last request received is
// that block, and no closing is sent.
TEST_P(ProgramModelTest, ReportsTheFirstAndLastBlockAddresses) {
    const RadioModel model = GetParam();
    const std::vector<std::pair<std::uint32_t, std::string>> cases{
        {148,
         "Programming stopped at address 0x00094: radio acknowledgement timed out. Keep the "
         "radio connected and restore from the automatic backup if needed."},
        {126294,
         "Programming stopped at address 0x1ED56: radio acknowledgement timed out. Keep the "
         "radio connected and restore from the automatic backup if needed."}};
    for (const auto& [address, text] : cases) {
        SimulatedLink link(model);
        link.radio().faults().replies.push_back(ReplyFault::silence(blockWrite(address)));
        const auto error = failedProgram(model, link);
        EXPECT_EQ(error.kind(), Kind::writeBlockFailed);
        EXPECT_EQ(error.address(), address);
        EXPECT_EQ(std::string(error.what()), text);
        EXPECT_EQ(link.radio().received().back().address, address);
        EXPECT_EQ(link.radio().countReceived(Command::closing), 0u);
    }
}

// A stray identity frame before the acknowledgement at 894, and stray bytes before the one at
// 1094, are skipped while the write waits, so all 630 blocks still complete.
TEST_P(ProgramModelTest, SkipsOtherRepliesWhileWaitingForAnAcknowledgement) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    const Bytes lateIdentityReply = sim::RadioFrames::identityFrame(model, "LATE1");
    link.radio().faults().replies.push_back(
        ReplyFault::extraFrameBefore(blockWrite(894), lateIdentityReply));
    link.radio().faults().replies.push_back(
        ReplyFault::garbageBefore(blockWrite(1094), {0x13, 0x37, 0x00}));
    EXPECT_EQ(program(model, link, targetImage()), 630);
}

// Neither a silent closing nor a cable pulled at closing fails a write whose blocks were all
// acknowledged, and the port is still closed in the second case.
TEST_P(ProgramModelTest, IgnoresTheClosingReplyAndItsReadError) {
    const RadioModel model = GetParam();
    {
        SimulatedLink link(model);
        link.radio().faults().replies.push_back(
            ReplyFault::silence(RequestMatch{}.command(Command::closing)));
        EXPECT_EQ(program(model, link, targetImage()), 630);
    }
    {
        SimulatedLink link(model);
        link.radio().faults().cablePulledAt = RequestMatch{}.command(Command::closing);
        EXPECT_EQ(program(model, link, targetImage()), 630);
        EXPECT_EQ(link.cable.portsClosed(), link.cable.portsOpened());
    }
}

// One preparation step to silence: `silent` selects its requests, and `text` is the step's wording
// in the error; `name` names the test and is printed for it.
struct HandshakeCase {
    std::string name;
    RadioModel model;
    RequestMatch silent;
    std::string text;

    friend void PrintTo(const HandshakeCase& c, std::ostream* out) { *out << c.name; }
};

class HandshakeSilenceTest : public testing::TestWithParam<HandshakeCase> {};

// Silencing any preparation step must fail with writePreparationFailed and that step's text,
// before any block write or closing is sent.
TEST_P(HandshakeSilenceTest, FailsWithTheStepsTextAndWritesNothing) {
    const auto& c = GetParam();
    SimulatedLink link(c.model);
    link.radio().faults().replies.push_back(ReplyFault::silence(c.silent));
    const auto error = failedProgram(c.model, link);
    EXPECT_EQ(error.kind(), Kind::writePreparationFailed);
    EXPECT_EQ(std::string(error.what()),
              "The radio did not enter the captured programming state: " + c.text +
                  ". Nothing was written.");
    EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), 0u);
    EXPECT_EQ(link.radio().countReceived(Command::closing), 0u);
}

// Short names that keep the case table below readable.
const auto ki = RadioModel::zp5ki;
const auto zp5k = RadioModel::zp5k;

// A step sent twice is answered twice, so both replies are withheld.
INSTANTIATE_TEST_SUITE_P(
    Steps, HandshakeSilenceTest,
    testing::Values(
        HandshakeCase{"KiIdentity", ki, identity(4).nth(1), "identity response timed out"},
        HandshakeCase{"KiSecondIdentity", ki, identity(4).from(2).times(2),
                      "second identity handshake timed out"},
        HandshakeCase{"KiColdProbe", ki, RequestMatch{}.command(Command::memoryRead),
                      "cold memory probe timed out"},
        HandshakeCase{"KiMode2", ki, identity(2).from(1).times(2), "mode 2 handshake timed out"},
        HandshakeCase{"KiFirstCapability", ki, capability().from(1).times(2),
                      "first capability handshake timed out"},
        HandshakeCase{"KiSecondMode2", ki, identity(2).nth(3), "second mode 2 handshake timed out"},
        HandshakeCase{"KiSecondCapability", ki, capability().from(3).times(2),
                      "second capability handshake timed out"},
        HandshakeCase{"KiWriteUnlock", ki, identity(7), "mode 7 write unlock timed out"},
        HandshakeCase{"ZP5KIdentity", zp5k, identity(4), "ZP5K identity response timed out"},
        HandshakeCase{"ZP5KColdProbe", zp5k, RequestMatch{}.command(Command::memoryRead),
                      "cold memory probe timed out"},
        HandshakeCase{"ZP5KMode2", zp5k, identity(2).from(1).times(2),
                      "mode 2 handshake timed out"},
        HandshakeCase{"ZP5KFirstCapability", zp5k, capability().from(1).times(2),
                      "first capability handshake timed out"},
        HandshakeCase{"ZP5KSecondMode2", zp5k, identity(2).nth(3),
                      "second mode 2 handshake timed out"},
        HandshakeCase{"ZP5KSecondCapability", zp5k, capability().from(3).times(2),
                      "second capability handshake timed out"},
        HandshakeCase{"ZP5KWriteUnlock", zp5k, identity(7), "mode 7 write unlock timed out"}),
    [](const auto& info) { return info.param.name; });

// Bytes 22 and 23 of two acknowledgements are changed, and the write still completes, so the
// acknowledgement check does not read them.
TEST_P(ProgramModelTest, LeavesAcknowledgementBytes22And23Unexamined) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    link.radio().faults().replies.push_back(ReplyFault::setByte(blockWrite(894), 22, 0x5A));
    link.radio().faults().replies.push_back(ReplyFault::setByte(blockWrite(1094), 23, 0xA5));
    EXPECT_EQ(program(model, link, targetImage()), 630);
}

// One reply delayed after its first byte, and the error text expected because of it.
struct LateReplyCase {
    std::string name;
    RadioModel model;
    RequestMatch late;
    // How long the rest of the frame arrives after its first byte.
    Duration delay;
    /// The error text, or empty when the late reply is still in time and the write succeeds.
    std::string failure;

    friend void PrintTo(const LateReplyCase& c, std::ostream* out) { *out << c.name; }
};

class LateReplyTest : public testing::TestWithParam<LateReplyCase> {};

// The 1.5-second limit in the test's name lies between the two delays used: 1400 ms still passes
// and 1600 ms fails, for the unlock, the probe and a block acknowledgement.
TEST_P(LateReplyTest, CountsOnlyRepliesWithinOneAndAHalfSeconds) {
    const auto& c = GetParam();
    SimulatedLink link(c.model);
    // The first byte comes at once, the rest of the frame after the delay.
    link.radio().faults().replies.push_back(ReplyFault::split(c.late, 1, c.delay));
    if (c.failure.empty()) {
        EXPECT_EQ(program(c.model, link, targetImage()), 630);
    } else {
        EXPECT_EQ(std::string(failedProgram(c.model, link).what()), c.failure);
        EXPECT_EQ(link.radio().countReceived(Command::closing), 0u);
    }
}

const std::string unlockTimedOut =
    "The radio did not enter the captured programming state: mode 7 write unlock timed out. "
    "Nothing was written.";
const std::string probeTimedOut =
    "The radio did not enter the captured programming state: cold memory probe timed out. "
    "Nothing was written.";
// 0x0037E is 894, the block the late reply is attached to in the last case.
const std::string blockTimedOut =
    "Programming stopped at address 0x0037E: radio acknowledgement timed out. Keep the radio "
    "connected and restore from the automatic backup if needed.";

INSTANTIATE_TEST_SUITE_P(
    Cases, LateReplyTest,
    testing::Values(
        LateReplyCase{"KiUnlockAfter1400ms", RadioModel::zp5ki, identity(7), 1400ms, ""},
        LateReplyCase{"KiUnlockAfter1600ms", RadioModel::zp5ki, identity(7), 1600ms,
                      unlockTimedOut},
        LateReplyCase{"ZP5KProbeAfter1400ms", RadioModel::zp5k,
                      RequestMatch{}.command(Command::memoryRead), 1400ms, ""},
        LateReplyCase{"ZP5KProbeAfter1600ms", RadioModel::zp5k,
                      RequestMatch{}.command(Command::memoryRead), 1600ms, probeTimedOut},
        LateReplyCase{"KiBlockAfter1400ms", RadioModel::zp5ki, blockWrite(894), 1400ms, ""},
        LateReplyCase{"ZP5KBlockAfter1600ms", RadioModel::zp5k, blockWrite(894), 1600ms,
                      blockTimedOut}),
    [](const auto& info) { return info.param.name; });

// A fault put on the acknowledgement of block 894, and the reason text the error must carry.
struct AcknowledgementCase {
    std::string name;
    ReplyFault fault;
    std::string reason;

    friend void PrintTo(const AcknowledgementCase& c, std::ostream* out) { *out << c.name; }
};

class AcknowledgementFaultTest : public testing::TestWithParam<AcknowledgementCase> {};

// On every model, the write must stop at 894, the third block written. The last line of the
// conversation is "write 894+200", and exactly three memory writes were received, so nothing is
// sent after the failed block.
TEST_P(AcknowledgementFaultTest, StopsAtTheCurrentBlockAndSendsNothingAfterIt) {
    for (const auto model : allRadioModels) {
        SimulatedLink link(model);
        link.radio().faults().replies.push_back(GetParam().fault);
        const auto error = failedProgram(model, link);
        EXPECT_EQ(error.kind(), Kind::writeBlockFailed);
        EXPECT_EQ(error.address(), 894);
        EXPECT_EQ(error.text(), GetParam().reason);
        EXPECT_EQ(link.radio().conversation().back(), "write 894+200");
        EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), 3u);
    }
}

// The shared reason for each acknowledgement that arrives but is rejected; a silent or corrupted
// one times out instead.
const std::string invalid = "radio returned an invalid acknowledgement";

INSTANTIATE_TEST_SUITE_P(
    Cases, AcknowledgementFaultTest,
    testing::Values(
        AcknowledgementCase{"Silent", ReplyFault::silence(blockWrite(894)),
                            "radio acknowledgement timed out"},
        AcknowledgementCase{"ThirtyThreeBytes", ReplyFault::ackLength33(blockWrite(894)), invalid},
        AcknowledgementCase{"Byte21Cleared", ReplyFault::ackFlagCleared(blockWrite(894)), invalid},
        AcknowledgementCase{"ResultByte17", ReplyFault::ackResultNonZero(blockWrite(894), 17),
                            invalid},
        AcknowledgementCase{"ResultByte20", ReplyFault::ackResultNonZero(blockWrite(894), 20),
                            invalid},
        AcknowledgementCase{"NamesThePreviousBlock", ReplyFault::wrongAddress(blockWrite(894), 694),
                            invalid},
        AcknowledgementCase{"WrongLength", ReplyFault::setByte(blockWrite(894), 28, 199), invalid},
        // A reply that fails its checksum is no reply at all.
        AcknowledgementCase{"Corrupted", ReplyFault::corruptByte(blockWrite(894), 20),
                            "radio acknowledgement timed out"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ferrolink::NorixSerialReader
