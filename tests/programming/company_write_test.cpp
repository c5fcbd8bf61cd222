// The whole pass over one radio against the simulated radio, in virtual time: read with backup,
// company target from the master, write, power cycle, read-back with backup, the three checks and
// the program report, through the functions the workspace and the command-line front call.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "formats/digest.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "formats/time_text.hpp"
#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_read.hpp"
#include "model/company_standard.hpp"
#include "programming/company_write.hpp"
#include "programming/program_report.hpp"
#include "sim/radio_frames.hpp"
#include "support/file_contents.hpp"
#include "support/printers.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

namespace fs = std::filesystem;
using test_support::contentsOf;
using test_support::SimulatedLink;
using testing::StartsWith;

// The port path given to every read, write and verify call here.
const std::string cablePath = "/dev/ttyUSB0";
// Every read-back mismatch text starts with this line, followed by one line per issue.
const std::string mismatchIntro =
    "The write completed, but live read-back did not match the requested channel plan:\n";

// Used to check that the report and the target copy end up read-only for owner, group and others.
fs::perms permissionsOf(const fs::path& path) {
    return fs::status(path).permissions();
}

/// Reads the radio and writes the company configuration, as the Program command does.
NorixPendingVerification companyWrite(RadioModel model, SimulatedLink& link) {
    const auto before = readRadio(cablePath, model, link.context);
    // The write is built from the result of this read, which also made the before backup.
    return writeCompanyConfiguration(cablePath, before, ChannelAnnounceMode::on, link.context);
}

/// The read-back after the power cycle must fail verification; returns the error's text.
std::string failedVerification(SimulatedLink& link, const NorixPendingVerification& pending) {
    // Only a NorixSerialError reaches the catch; any other exception fails the test, and no
    // exception at all is recorded as a failure with empty text.
    try {
        verifyCompanyWrite(cablePath, pending, link.context);
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::readBackMismatch);
        return error.what();
    }
    ADD_FAILURE() << "verification passed";
    return {};
}

std::size_t lineCount(const std::string& text) {
    // Newlines plus one, so 1u + 8u below means the intro line and eight issue lines.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

class CompanyWriteTest : public testing::TestWithParam<RadioModel> {};

// Each test runs once per model, named by the model's raw value.
INSTANTIATE_TEST_SUITE_P(Models, CompanyWriteTest,
                         testing::Values(RadioModel::zp5ki, RadioModel::zp5k),
                         [](const auto& info) { return std::string(rawValue(info.param)); });

TEST_P(CompanyWriteTest, WritesVerifiesAndReports) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    const auto pending = companyWrite(model, link);
    // The report records this same count of 630 acknowledged blocks.
    ASSERT_EQ(pending.acknowledgedBlocks, 630);
    // The master's slot order is written, not the radio's.
    EXPECT_NE(*pending.expectedPhysicalLayout,
              RCDCodec::physicalChannelLayout(pending.before.rawData));

    // The power cycle comes between the write and the verification, so the read-back sees what the
    // radio kept.
    link.radio().powerCycle();
    const auto verified = verifyCompanyWrite(cablePath, pending, link.context);
    EXPECT_EQ(verified.channels, pending.channels);
    const auto& after = verified.after;
    const fs::path& report = verified.report;

    const std::string model_name(rawValue(model));
    // Report files are named from the model, the word Program and a local stamp of the simulated
    // wall clock, and they lie in the backup directory.
    const std::string stem = model_name + "-Program-" + localFileStamp(link.clock().wallTime());
    EXPECT_EQ(report, link.backups.path() / (stem + "-verified.json"));
    const fs::path targetCopy = link.backups.path() / (stem + "-target.norixraw");
    EXPECT_EQ(contentsOf(targetCopy), pending.target);
    // Both files are read-only, with no write bit for anyone.
    for (const auto& file : {report, targetCopy}) {
        EXPECT_EQ(permissionsOf(file),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)
            << file;
    }

    const auto json = nlohmann::json::parse(contentsOf(report));
    const nlohmann::json expected = {
        {"ferrolink_version", "2.6.0"},
        {"model", model_name},
        {"created_at", iso8601UTC(link.clock().wallTime())},
        {"radio_identity", pending.before.radioIdentity},
        {"radio_identity_sha256", after.identityDigest},
        {"before_backup", pending.before.backupURL.string()},
        {"after_backup", after.backupURL.string()},
        {"program_target", targetCopy.string()},
        {"program_target_sha256", sha256Hex(contentsOf(targetCopy))},
        {"write_blocks_acknowledged", 630},
        {"channel_records_read_back_verified", 32},
        {"zones_selector_and_readable_configuration", "passed"},
        {"verification_result", "passed"},
    };
    EXPECT_EQ(json, expected);
    // The read-back made its own backup file, separate from the one taken before writing.
    EXPECT_NE(pending.before.backupURL, after.backupURL);

    // A second report in the same second never replaces the first.
    EXPECT_THROW(saveProgramReport(pending.before, after, pending.target, 630, 32, link.context),
                 fs::filesystem_error);
    // The refused save leaves the target copy and the report as they were.
    EXPECT_EQ(contentsOf(targetCopy), pending.target);
    EXPECT_EQ(nlohmann::json::parse(contentsOf(report)), expected);
}

TEST_P(CompanyWriteTest, ConfigurationBytesThatDidNotStickFailVerification) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    // Ten blocks of settings, clear of the channel records at 8192 and 99200.
    link.radio().faults().nonStickyRanges = {{894, 2894}};
    // The range 894 to 2894 covers 2000 bytes, and the first reported address, 0x0037E, is 894.
    const auto pending = companyWrite(model, link);
    link.radio().powerCycle();

    const std::string text = failedVerification(link, pending);
    EXPECT_THAT(text, StartsWith(mismatchIntro + "Configuration mismatch at 0x0037E-"));
    EXPECT_EQ(lineCount(text), 1u + 8u) << text;
}

TEST_P(CompanyWriteTest, ChannelsThatDidNotStickFailVerification) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    // Sixteen 64-byte records from each of 8192 and 99200 keep none of their written bytes.
    link.radio().faults().nonStickyRanges = {{8192, 8192 + 16 * 64}, {99200, 99200 + 16 * 64}};
    const auto pending = companyWrite(model, link);
    link.radio().powerCycle();

    const std::string text = failedVerification(link, pending);
    EXPECT_THAT(text, StartsWith(mismatchIntro + "D1: frequency"));
    // As in the configuration case, eight issue lines follow the intro.
    EXPECT_EQ(lineCount(text), 1u + 8u) << text;
}

TEST_P(CompanyWriteTest, AnotherSlotOrderFailsVerification) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    const auto pending = companyWrite(model, link);
    link.radio().powerCycle();
    // A second copy of the physically first record beyond the written bytes: the channels and
    // the configuration still match, but the scan now finds that slot last.
    Bytes& memory = link.radio().memory();
    // The physically first slot and its record's offset, taken from memory after the power cycle.
    const std::string first = RCDCodec::physicalChannelLayout(memory).front();
    const auto offset = RCDCodec::scanRecords(memory).at(first).nameOffset;
    // One 64-byte record is copied to 127000, past the written bytes, so only the scan order
    // changes.
    std::copy_n(memory.begin() + offset, 64, memory.begin() + 127'000);

    // A single layout sentence stands in place of per-channel issue lines.
    EXPECT_EQ(failedVerification(link, pending),
              mismatchIntro +
                  "The 32 records match logically, but the physical channel-slot order does not "
                  "match the clone master.");
}

TEST_P(CompanyWriteTest, RadioSwappedAfterTheReadIsRefusedBeforeAnyBlock) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    const auto before = readRadio(cablePath, model, link.context);
    const Bytes memoryAfterRead = link.radio().memory();
    // The radio now answers with a different identity, while its memory stays as it was read.
    link.radio().setIdentity(sim::RadioFrames::identityFrame(model, "SWAPPED01"));
    // Clearing the log makes countReceived below count only what the write attempt sent.
    link.radio().clearLog();

    try {
        writeCompanyConfiguration(cablePath, before, ChannelAnnounceMode::off, link.context);
        ADD_FAILURE() << "the swapped radio was written";
    } catch (const NorixSerialError& error) {
        // The identity check comes before any block: no memory write reached the radio, and its
        // memory is unchanged.
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::wrongModel);
    }
    EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), 0u);
    EXPECT_EQ(link.radio().memory(), memoryAfterRead);
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
