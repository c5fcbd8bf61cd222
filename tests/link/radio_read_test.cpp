/*
 * Drives readRadio and releaseConnection against a SimulatedLink, which bundles a simulated cable,
 * radio, virtual clock and backup folder behind the context passed to each call. Each test
 * arranges faults on the simulated radio or port, runs one read, then checks the returned image,
 * the backup and manifest files in the folder, the requests the radio received in order, and,
 * through expectCleanLink, that the port was closed and no memory write was sent. Success tests
 * compare the image byte for byte with the radio's memory; failure tests check the exact error
 * text or error kind and that the folder stays empty.
 */
#include "link/radio_read.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "formats/digest.hpp"
#include "formats/rcd_error.hpp"
#include "formats/time_text.hpp"
#include "link/frames.hpp"
#include "link/identity.hpp"
#include "link/norix_serial_error.hpp"
#include "link/port_configuration.hpp"
#include "link/read_ranges.hpp"
#include "sim/radio_frames.hpp"
#include "support/file_contents.hpp"
#include "support/file_size_limit.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

namespace fs = std::filesystem;
using test_support::contentsOf;
using test_support::modeOf;
using namespace std::chrono_literals;
using sim::ReplyFault;
using sim::RequestMatch;
using test_support::SimulatedLink;

// Path handed to every read; the simulated cable records it as the opened path, as the
// releaseConnection test checks.
const std::string cablePath = "/dev/ttyUSB0";

// Matches memory-read requests for one block address; faults below attach to these matches, and
// .nth or .times narrow which occurrence is disturbed.
RequestMatch reads(std::uint32_t address) {
    return RequestMatch{}.command(Command::memoryRead).at(address);
}

/// What every read, failed or not, must leave behind: the port closed and no memory write sent.
void expectCleanLink(SimulatedLink& link, const std::string& name) {
    EXPECT_EQ(link.cable.portsClosed(), link.cable.portsOpened()) << name;
    EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), 0u) << name;
}

// Full read of each model with no faults. The counts follow from the 130,000-byte image and
// 200-byte blocks: zp5k reads all 650 blocks, while zp5ki skips four inclusive gaps of 400, 2800,
// 1400 and 3400 bytes, that is 2 + 14 + 7 + 17 = 40 blocks, leaving 610.
TEST(ReadRadioTest, ReadsBothModelsAndStoresTheBackupPair) {
    struct Case {
        RadioModel model;
        std::size_t blocks;
        std::vector<std::string> gaps;
    };
    const Case cases[] = {
        {RadioModel::zp5k, 650, {}},
        {RadioModel::zp5ki, 610, {"85200-85599", "96000-98799", "109000-110399", "120800-124199"}},
    };
    for (const Case& c : cases) {
        const std::string name(rawValue(c.model));
        SimulatedLink link(c.model);
        const Bytes memory = link.radio().memory();
        const auto result = readRadio(cablePath, c.model, link.context);

        // The image: the radio's memory where it was read, 0xFF in the gaps.
        Bytes expected(memory.size(), 0xFF);
        // Each read address contributes readBlockSize bytes at the same offset; gap addresses
        // never appear here, so those bytes keep 0xFF.
        for (const std::uint32_t address : readAddresses(c.model)) {
            std::copy_n(memory.begin() + address, readBlockSize, expected.begin() + address);
        }
        EXPECT_EQ(result.rawData, expected) << name;
        EXPECT_EQ(result.model, c.model);
        EXPECT_EQ(result.blockCount, static_cast<int>(c.blocks)) << name;
        // The identity is the printable form of the frame the simulated radio sends for its
        // model's default serial.
        EXPECT_EQ(result.radioIdentity, printableIdentity(sim::RadioFrames::identityFrame(
                                            c.model, sim::RadioFrames::defaultSerial(c.model))))
            << name;
        EXPECT_FALSE(result.radioIdentity.empty());

        // The files.
        EXPECT_EQ(link.backups.files(),
                  (std::vector<fs::path>{result.manifestURL, result.backupURL}));
        // The backup is named model, dash and a local stamp from the virtual clock's start; the
        // check compares name.size() + 10 characters, which is the name, the dash and the first
        // nine stamp characters.
        const std::string stamp = localFileStamp(sim::VirtualClock::defaultStart());
        EXPECT_EQ(result.backupURL.parent_path(), link.backups.path());
        EXPECT_EQ(result.backupURL.filename().string().substr(0, name.size() + 10),
                  name + "-" + stamp.substr(0, 9))
            << name;
        // Image and manifest share a stem and differ only by extension, and both end read-only
        // (0444).
        EXPECT_EQ(result.manifestURL.stem(), result.backupURL.stem());
        EXPECT_EQ(result.backupURL.extension(), ".norixraw");
        EXPECT_EQ(result.manifestURL.extension(), ".json");
        EXPECT_EQ(contentsOf(result.backupURL), expected) << name;
        EXPECT_EQ(modeOf(result.backupURL), 0444u) << name;
        EXPECT_EQ(modeOf(result.manifestURL), 0444u) << name;

        // The manifest: twelve keys, sorted in the text.
        const Bytes manifestBytes = contentsOf(result.manifestURL);
        const std::string text(manifestBytes.begin(), manifestBytes.end());
        // nlohmann::json keeps object keys in a sorted map, so keys comes out alphabetical
        // whatever the text order; the position loop below is what checks that the text itself
        // lists them sorted.
        const auto manifest = nlohmann::json::parse(text);
        std::vector<std::string> keys;
        for (const auto& [key, value] : manifest.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, (std::vector<std::string>{
                            "created_at", "ferrolink_version", "model", "radio_identity",
                            "radio_identity_sha256", "raw_bytes", "read_block_addresses",
                            "read_block_size", "sha256", "source_port",
                            "unread_ranges_filled_with_ff", "write_performed"}));
        // Each key must appear later in the text than the one before; starting at 0 works because
        // the text opens with a brace, so no key is found at offset 0.
        std::size_t lastKeyAt = 0;
        for (const std::string& key : keys) {
            const std::size_t at = text.find("\"" + key + "\"");
            EXPECT_GT(at, lastKeyAt) << key;
            lastKeyAt = at;
        }
        EXPECT_EQ(manifest["ferrolink_version"], "2.6.0");
        EXPECT_EQ(manifest["model"], name);
        EXPECT_EQ(manifest["created_at"], iso8601UTC(link.clock().wallTime()));
        EXPECT_EQ(manifest["source_port"], cablePath);
        EXPECT_EQ(manifest["radio_identity"], result.radioIdentity);
        EXPECT_EQ(manifest["radio_identity_sha256"], identityDigest(link.radio().identity()));
        EXPECT_EQ(result.identityDigest, identityDigest(link.radio().identity()));
        // raw_bytes is the whole 130,000-byte image for both models, gaps included, while
        // read_block_addresses holds only the blocks actually read.
        EXPECT_EQ(manifest["raw_bytes"], 130000);
        EXPECT_EQ(manifest["sha256"], sha256Hex(contentsOf(result.backupURL)));
        EXPECT_EQ(manifest["read_block_size"], 200);
        EXPECT_EQ(manifest["read_block_addresses"].get<std::vector<std::uint32_t>>(),
                  readAddresses(c.model));
        EXPECT_EQ(manifest["read_block_addresses"].size(), c.blocks);
        // Gaps are written as inclusive byte ranges; for zp5k the list is empty.
        EXPECT_EQ(manifest["unread_ranges_filled_with_ff"].get<std::vector<std::string>>(), c.gaps);
        EXPECT_EQ(manifest["write_performed"], false);

        // The conversation: preamble only to a Ki, identity, the reads in order, closing last.
        const auto conversation = link.radio().conversation();
        std::vector<std::string> expectedConversation{"connect"};
        if (c.model == RadioModel::zp5ki) {
            expectedConversation.push_back("preamble");
        }
        // An ordinary start logs the identity request as "identity 4"; the cold-start test shows
        // the separate "identity 0" requests used to wake the radio.
        expectedConversation.push_back("identity 4");
        for (const std::uint32_t address : readAddresses(c.model)) {
            expectedConversation.push_back("read " + std::to_string(address));
        }
        expectedConversation.push_back("closing");
        EXPECT_EQ(conversation, expectedConversation) << name;
        expectCleanLink(link, name);
    }
}

// Both links start from the same virtual time, so the second read computes the same backup name;
// sharing the first folder makes its write collide.
TEST(ReadRadioTest, ASecondReadInTheSameSecondLeavesTheFirstBackupAlone) {
    SimulatedLink first(RadioModel::zp5k);
    const auto result = readRadio(cablePath, RadioModel::zp5k, first.context);
    const Bytes raw = contentsOf(result.backupURL);
    const Bytes manifest = contentsOf(result.manifestURL);

    // Same radio, same virtual start: the second read ends in the same second.
    SimulatedLink second(RadioModel::zp5k);
    second.context.backupFolder = first.backups.path();
    try {
        readRadio(cablePath, RadioModel::zp5k, second.context);
        FAIL() << "second backup written";
    } catch (const fs::filesystem_error& error) {
        // The collision surfaces as EEXIST on the image path, and the first pair keeps its
        // contents and mode, with no manifest added for the failed read.
        EXPECT_EQ(error.code().value(), EEXIST);
        EXPECT_EQ(error.path1(), result.backupURL);
    }
    EXPECT_EQ(first.backups.files(), (std::vector<fs::path>{result.manifestURL, result.backupURL}));
    EXPECT_EQ(contentsOf(result.backupURL), raw);
    EXPECT_EQ(contentsOf(result.manifestURL), manifest);
    EXPECT_EQ(modeOf(result.backupURL), 0444u);
    expectCleanLink(second, "second read");
}

// The earlier read first fills the folder with a valid pair, so the test can show a failed save
// leaves existing files untouched.
TEST(ReadRadioTest, AFullDiskFailsTheReadAndLeavesNoFileOfIt) {
    SimulatedLink earlier(RadioModel::zp5k);
    const auto earlierResult = readRadio(cablePath, RadioModel::zp5k, earlier.context);
    const auto earlierFiles = earlier.backups.files();
    const Bytes earlierImage = contentsOf(earlierResult.backupURL);

    // A minute later the disk takes only 102,400 more bytes per file.
    SimulatedLink link(RadioModel::zp5k);
    link.context.backupFolder = earlier.backups.path();
    // Advancing the clock 60 seconds gives this read a different file name, so the failure comes
    // from the size limit rather than a taken name, as the EXPECT_NE on path1 confirms.
    link.clock().advance(60s);
    try {
        // The limit lives only inside the try block, so it is lifted before the checks below read
        // files; the 130,000-byte image exceeds 102,400 bytes and fails with EFBIG.
        const test_support::FileSizeLimit fullDisk(102'400);
        readRadio(cablePath, RadioModel::zp5k, link.context);
        FAIL() << "read";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code().value(), EFBIG) << error.what();
        EXPECT_EQ(error.path1().parent_path(), earlier.backups.path());
        EXPECT_EQ(error.path1().extension(), ".norixraw");
        EXPECT_NE(error.path1(), earlierResult.backupURL);
    }
    // Hidden temporary files would show here too.
    EXPECT_EQ(earlier.backups.files(), earlierFiles);
    EXPECT_EQ(contentsOf(earlierResult.backupURL), earlierImage);
    expectCleanLink(link, "full disk");
}

// After powerCycle the first read of address 0 does not yield the block: two identity 0 requests
// follow, address 0 is read again, and only then does the read move on to 200.
TEST(ReadRadioTest, ColdStartIsWokenAndAddressZeroAskedAgain) {
    SimulatedLink link(RadioModel::zp5k);
    link.radio().powerCycle();
    const auto result = readRadio(cablePath, RadioModel::zp5k, link.context);
    EXPECT_EQ(result.rawData[2], 'R');
    const auto conversation = link.radio().conversation();
    // Only the first seven requests are compared; the rest are not checked here.
    const std::vector<std::string> opening(conversation.begin(), conversation.begin() + 7);
    EXPECT_EQ(opening, (std::vector<std::string>{"connect", "identity 4", "read 0", "identity 0",
                                                 "identity 0", "read 0", "read 200"}));
    expectCleanLink(link, "cold start");
}

TEST(ReadRadioTest, ShortAndLongRepliesFillOnlyTheirBytes) {
    SimulatedLink link(RadioModel::zp5k);
    auto& faults = link.radio().faults();
    // Block 400 answered with 150 of its 200 bytes: 400..549 come from memory and 550..599 stay
    // 0xFF, and the block still counts, as blockCount stays 650.
    faults.replies.push_back(ReplyFault::payloadLength(reads(400), 150));
    // The last block answered with more than the 200 bytes left in the image: clipped.
    faults.replies.push_back(ReplyFault::payloadLength(reads(129'800), 240));
    const Bytes memory = link.radio().memory();
    const auto result = readRadio(cablePath, RadioModel::zp5k, link.context);
    ASSERT_EQ(result.rawData.size(), 130'000u);
    EXPECT_TRUE(
        std::equal(memory.begin() + 400, memory.begin() + 550, result.rawData.begin() + 400));
    EXPECT_TRUE(std::all_of(result.rawData.begin() + 550, result.rawData.begin() + 600,
                            [](std::uint8_t b) { return b == 0xFF; }));
    // 129,800 + 200 = 130,000, so only the first 200 of the 240 reply bytes fit and the image
    // stays 130,000 bytes.
    EXPECT_TRUE(std::equal(memory.end() - 200, memory.end(), result.rawData.end() - 200));
    EXPECT_EQ(result.blockCount, 650);
    expectCleanLink(link, "short and long replies");
}

TEST(ReadRadioTest, APortErrorAfterTheClosingRequestStillGivesTheBackup) {
    SimulatedLink link(RadioModel::zp5ki);
    // Pulling the cable when the closing request arrives makes the port fail after every block is
    // read; the read still returns and both files are written.
    link.radio().faults().cablePulledAt = RequestMatch{}.command(Command::closing);
    const Bytes memory = link.radio().memory();
    const auto result = readRadio(cablePath, RadioModel::zp5ki, link.context);
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 200, result.rawData.begin()));
    EXPECT_EQ(link.radio().conversation().back(), "closing");
    EXPECT_EQ(link.backups.files(), (std::vector<fs::path>{result.manifestURL, result.backupURL}));
    expectCleanLink(link, "cable pulled after closing");
}

// Each fault disturbs block 400 of a zp5ki read. The other 609 blocks are read once, so the
// memory-read count minus 609 is how often 400 was asked for: once when the reader recovers within
// one reply (garbage before it, or a split with a 300 ms pause), once more per bad reply
// (corrupted, wrong address), twice more for two silences.
TEST(ReadRadioTest, RecoversFromDisturbedReplies) {
    struct Case {
        const char* name;
        ReplyFault fault;
        std::size_t readsOf400;
    };
    const Case cases[] = {
        {"corrupted byte", ReplyFault::corruptByte(reads(400).nth(1), 40), 2},
        {"garbage before the reply", ReplyFault::garbageBefore(reads(400), {0x00, 0x13, 0xA5}), 1},
        {"reply split across reads", ReplyFault::split(reads(400), 17, 300ms), 1},
        {"wrong-address reply counts as silence", ReplyFault::wrongAddress(reads(400).nth(1), 600),
         2},
        {"silent twice", ReplyFault::silence(reads(400).times(2)), 3},
    };
    for (const Case& c : cases) {
        SimulatedLink link(RadioModel::zp5ki);
        link.radio().faults().replies.push_back(c.fault);
        const Bytes memory = link.radio().memory();
        const auto result = readRadio(cablePath, RadioModel::zp5ki, link.context);
        EXPECT_TRUE(
            std::equal(memory.begin() + 400, memory.begin() + 600, result.rawData.begin() + 400))
            << c.name;
        EXPECT_EQ(link.radio().countReceived(Command::memoryRead) - 609, c.readsOf400) << c.name;
        expectCleanLink(link, c.name);
    }
}

// Returns the thrown message, or "no error" when the action returns, so a missing failure shows as
// a text mismatch in EXPECT_EQ.
std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// Each case arranges one fault or mismatch, then checks the exact message, an empty folder, the
// memory reads sent and the clean link; memoryReads traces where the read stopped, 0 meaning
// before the first block.
TEST(ReadRadioTest, FailuresLeaveNoBackupAndCloseThePort) {
    struct Case {
        const char* name;
        RadioModel radio;
        RadioModel requested;
        std::function<void(SimulatedLink&)> arrange;
        std::string text;
        std::size_t memoryReads;  // sent before the failure; SIZE_MAX: not checked
    };
    // Mismatch messages embed the printable identity the radio sent, so the expected texts are
    // built from the same frames.
    const std::string kiIdentity = printableIdentity(sim::RadioFrames::identityFrame(
        RadioModel::zp5ki, sim::RadioFrames::defaultSerial(RadioModel::zp5ki)));
    // A frame whose fields match neither model, set on the radio in the second case.
    const Bytes unknownFrame = sim::RadioFrames::identityFrame(
        {sim::RadioFrames::ascii("XR900"), sim::RadioFrames::ascii("V1.00")});
    const std::string unknownIdentity = printableIdentity(unknownFrame);
    const auto noFault = [](SimulatedLink&) {};
    const auto unchecked = static_cast<std::size_t>(-1);
    // The image checks (RCDB and 32 records) run only after every block is read: those cases
    // expect the full 650 and 610 memory reads.
    const Case cases[] = {
        {"Ki attached, ZP5K chosen", RadioModel::zp5ki, RadioModel::zp5k, noFault,
         "The connected radio did not identify as a ZP5K (" + kiIdentity +
             "). Nothing was read or changed.",
         0},
        {"identity names no model", RadioModel::zp5k, RadioModel::zp5k,
         [&](SimulatedLink& link) { link.radio().setIdentity(unknownFrame); },
         "The connected radio did not identify as a ZP5K or ZP5Ki (" + unknownIdentity +
             "). Nothing was read or changed.",
         0},
        {"no identity reply", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) {
             link.radio().faults().replies.push_back(
                 ReplyFault::silence(RequestMatch{}.command(Command::identity)));
         },
         "The radio connected but did not return a valid identity record.", 0},
        {"no connection acknowledgement", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) {
             link.radio().faults().replies.push_back(
                 ReplyFault::silence(RequestMatch{}.command(sim::connectionRequest)));
         },
         "The cable opened, but the radio did not return the Norix connection acknowledgement. "
         "Confirm the radio is powered on and firmly seated.",
         0},
        {"silent block", RadioModel::zp5ki, RadioModel::zp5ki,
         [](SimulatedLink& link) {
             // Address 85,000 is block 425 counting from zero (85,000 / 200), before the first
             // gap, so 425 blocks are read and then three tries at it; 0x14C08 in the message is
             // 85,000 in hex.
             link.radio().faults().replies.push_back(ReplyFault::silence(reads(85'000)));
         },
         "The radio stopped responding while reading address 0x14C08. No write was attempted.",
         425 + 3},
        {"wrong address every time", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) {
             // Every reply to address 200 names address 400, which counts as silence: block 0 is
             // read, then three tries at 200, shown as 0x000C8.
             link.radio().faults().replies.push_back(ReplyFault::wrongAddress(reads(200), 400));
         },
         "The radio stopped responding while reading address 0x000C8. No write was attempted.",
         1 + 3},
        {"stays cold", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) {
             // staysCold keeps the radio from waking after powerCycle, so address 0 is tried three
             // times and nothing further is read.
             link.radio().faults().staysCold = true;
             link.radio().powerCycle();
         },
         "The radio stopped responding while reading address 0x00000. No write was attempted.", 3},
        {"no RCDB", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) { link.radio().memory()[3] = 'X'; },
         "The read completed but did not contain the expected RCDB image and 32 channel records.",
         650},
        {"31 records", RadioModel::zp5ki, RadioModel::zp5ki,
         [](SimulatedLink& link) {
             // Overwriting the D5 record with 32 bytes of text leaves 31 recognizable records.
             const std::size_t d5 = sim::sampleRecordOffsets().at("D5");
             writeASCII(link.radio().memory(), "Dispatch", 32, d5);
         },
         "Only 31 recognizable channel records were found; 32 are required for safe translation.",
         610},
        {"cable pulled", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) { link.radio().faults().cablePulledAt = reads(1000); },
         std::string("Could not configure the programming cable: ") + std::strerror(EIO), 6},
        {"modem control refused", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) { link.radio().faults().port.modemLinesError = ENOTTY; },
         std::string("Could not configure the programming cable: DTR/RTS could not be cleared (") +
             std::strerror(ENOTTY) + ")",
         0},
        {"writes stall", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) { link.radio().faults().port.writeStalls = true; },
         std::string("Could not configure the programming cable: ") + std::strerror(EAGAIN), 0},
        {"cable missing", RadioModel::zp5k, RadioModel::zp5k,
         [](SimulatedLink& link) { link.radio().faults().port.openError = ENOENT; },
         std::string("Could not open the programming cable: ") + std::strerror(ENOENT), 0},
    };
    // In the cable-pulled case the fault hits at address 1000, the sixth block (0, 200, 400, 600,
    // 800, 1000), hence 6 memory reads; the other port faults stop the read before any block.
    for (const Case& c : cases) {
        SimulatedLink link(c.radio);
        c.arrange(link);
        EXPECT_EQ(errorText([&] { readRadio(cablePath, c.requested, link.context); }), c.text)
            << c.name;
        // Every failure, including those found after all blocks were read, must leave the backup
        // folder empty.
        EXPECT_TRUE(link.backups.files().empty()) << c.name;
        if (c.memoryReads != unchecked) {
            EXPECT_EQ(link.radio().countReceived(Command::memoryRead), c.memoryReads) << c.name;
        }
        expectCleanLink(link, c.name);
    }
}

// Beyond the text, errors carry a kind and the value behind it: the requested model for a wrong
// model, the failing address for a block that never arrived, the number of records found for a
// damaged image.
TEST(ReadRadioTest, ErrorsCarryTheirCase) {
    SimulatedLink link(RadioModel::zp5ki);
    try {
        readRadio(cablePath, RadioModel::zp5k, link.context);
        FAIL() << "read";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::wrongModel);
        EXPECT_EQ(error.text(), "ZP5K");
    }
    SimulatedLink cold(RadioModel::zp5k);
    cold.radio().faults().staysCold = true;
    cold.radio().powerCycle();
    try {
        readRadio(cablePath, RadioModel::zp5k, cold.context);
        FAIL() << "read";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::blockReadFailed);
        EXPECT_EQ(error.address(), 0);
    }
    // The three failed reads of address 0 sent six identity-0 requests in total.
    EXPECT_EQ(cold.radio().countReceived(Command::identity, 0), 6u);
    SimulatedLink damaged(RadioModel::zp5k);
    // Overwriting the A16 record leaves 31 records, reported as an RCDError rather than a serial
    // error.
    writeASCII(damaged.radio().memory(), "Dispatch", 32, sim::sampleRecordOffsets().at("A16"));
    try {
        readRadio(cablePath, RadioModel::zp5k, damaged.context);
        FAIL() << "read";
    } catch (const RCDError& error) {
        EXPECT_EQ(error.kind(), RCDError::Kind::missingChannels);
        EXPECT_EQ(error.count(), 31);
    }
}

// The folder cannot be made because one of its parents is a regular file; this surfaces as a
// filesystem_error and the link is still left clean.
TEST(ReadRadioTest, BackupFolderThatCannotBeMadeIsAFileError) {
    SimulatedLink link(RadioModel::zp5k);
    std::ofstream(link.backups.path() / "plain") << "x";
    link.context.backupFolder = link.backups.path() / "plain" / "Norix Radio Backups";
    EXPECT_THROW(readRadio(cablePath, RadioModel::zp5k, link.context), fs::filesystem_error);
    expectCleanLink(link, "folder");
}

// releaseConnection opens the cable, sets the modem lines false then true, and closes it without
// sending the radio any request.
TEST(ReleaseConnectionTest, PulsesFlushesAndCloses) {
    SimulatedLink link(RadioModel::zp5k);
    releaseConnection(cablePath, link.context);
    EXPECT_EQ(link.cable.modemLineCalls(), (std::vector<bool>{false, true}));
    EXPECT_EQ(link.cable.openedPaths(), std::vector<std::string>{cablePath});
    EXPECT_EQ(link.cable.portsClosed(), 1u);
    EXPECT_TRUE(link.radio().received().empty());
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
