// Program and Verify against the simulated radio, through the workspace's background thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "formats/rcd_codec.hpp"
#include "link/frames.hpp"
#include "programming/pending_record.hpp"
#include "support/file_contents.hpp"
#include "support/printers.hpp"
#include "workspace/content_state.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

namespace Command = NorixSerialReader::Command;

using sim::ReplyFault;
using sim::RequestMatch;

// Runs the workspace's Program and Verify workflow against the simulated radio and checks the
// state each step leaves in workspace().values(). A successful program leaves pendingVerification
// holding the acknowledged block count and the written channels. Acknowledging the complete panel
// moves that record to optionalVerification. Verifying after a power cycle clears it and saves a
// -verified.json report beside the backups. Each command is started on the workspace, and finish()
// is called before its outcome is checked. Faults are injected through radio().faults(): silenced
// replies at chosen addresses, or address ranges whose written bytes do not stick.
const QString verifiedStatus =
    "Programmed 630 blocks; channels, zones, selector mapping, and full readable configuration "
    "passed power-cycle read-back.";
// Ends with the report label; the tests append the saved report's file name to build the full
// expected message.
const QString verifiedMessage =
    "All 630 write blocks were acknowledged. After the required power cycle, all 32 channels plus "
    "the complete readable company configuration—including zones and selector mapping—matched."
    "\n\nReport: ";

// Matches a memory-write request at one address, so a fault can target a single block.
RequestMatch blockWrite(std::uint32_t address) {
    return RequestMatch{}.command(Command::memoryWrite).at(address);
}

RequestMatch blockRead(std::uint32_t address) {
    return RequestMatch{}.command(Command::memoryRead).at(address);
}

/// The program reports in the backup folder.
std::vector<std::filesystem::path> reportsIn(const TempFolder& folder) {
    std::vector<std::filesystem::path> reports;
    // Filters by name suffix only, so the other files in the folder, such as backups and records,
    // are ignored.
    for (const auto& file : folder.files()) {
        if (file.filename().string().ends_with("-verified.json")) {
            reports.push_back(file);
        }
    }
    return reports;
}

TEST_P(WorkspaceModelTest, ProgramWritesTheCompanyPlanAndOpensTheCompletePanel) {
    const RadioModel model = GetParam();
    ASSERT_NO_FATAL_FAILURE(readRadio());
    // Kept to show that programming changes neither the stored live result nor the record's before
    // snapshot.
    const NorixLiveReadResult before = workspace().values().liveResults.at(model);
    // The edited plan takes no part in the company write.
    Channel edited = workspace().channels()[0];
    // An edit to channel 0. The checks after finish show that the written plan does not carry it.
    edited.name = "Edited";
    workspace().setChannel(0, edited);

    // Returns with the operation started, so isProgramming and the preparing status can be checked
    // before finish().
    workspace().programAttachedCompanyDefault(cable);
    EXPECT_TRUE(workspace().values().isProgramming);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "Preparing the backed-up " + nameOf(model) + " for company programming…");
    ASSERT_NO_FATAL_FAILURE(finish());

    ASSERT_TRUE(workspace().values().pendingVerification);
    const NorixPendingVerification& pending = *workspace().values().pendingVerification;
    EXPECT_EQ(pending.before, before);
    EXPECT_EQ(pending.acknowledgedBlocks, 630);
    // The window's channels are replaced by the channels written, which are the company plan:
    // 464.5 MHz on index 0 and a 67.0 Hz tone on index 16.
    EXPECT_EQ(workspace().channels(), pending.channels);
    EXPECT_NE(workspace().channels()[0].name, "Edited");
    EXPECT_EQ(workspace().channels()[0].rxMHz, 464.5);
    EXPECT_EQ(workspace().channels()[16].rxTone, "67.0 Hz");
    EXPECT_EQ(workspace().values().liveResults.at(model), before);
    EXPECT_EQ(workspace().values().masterModel, model);
    EXPECT_EQ(workspace().values().liveReadStatus,
              nameOf(model) + " programmed: all 630 blocks acknowledged.");
    EXPECT_TRUE(workspace().values().showingProgramComplete);
    EXPECT_EQ(workspace().values().programCompleteMessage,
              nameOf(model) + " programmed successfully.");
    EXPECT_FALSE(workspace().values().isProgramming);
    EXPECT_FALSE(workspace().values().showingNotice);
    // Ready state untouched until the write is verified or moved past.
    EXPECT_EQ(workspace().values().autoReadyModel, model);
    // The simulated radio stored exactly as many writes as were acknowledged.
    EXPECT_EQ(radio().storedWrites(), 630u);
}

TEST_P(WorkspaceModelTest, AnAcknowledgedWriteIsSavedForTheCommandLineToVerifyLater) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    const auto backup = workspace().values().liveResults.at(GetParam()).backupURL;
    ASSERT_NO_FATAL_FAILURE(program());
    const WorkspaceValues& values = workspace().values();
    // The record path sits in the same folder as the backup.
    const std::filesystem::path record = values.unverifiedWriteRecord;
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.parent_path(), backup.parent_path());
    EXPECT_EQ(values.unverifiedWritePort, cable);
    // The command line's own record: read-only, and it loads back as the write.
    EXPECT_EQ(std::filesystem::status(record).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);
    // Loaded back through the command line's reader, the record equals the pending write held in
    // memory.
    EXPECT_EQ(NorixSerialReader::loadPendingVerification(record), values.pendingVerification);

    // Moved past, the write keeps its record; verified, it has none left to name.
    workspace().acknowledgeProgramComplete();
    EXPECT_EQ(workspace().values().unverifiedWriteRecord, record);
    radio().powerCycle();
    workspace().verifyOptional(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_EQ(workspace().values().noticeTitle, nameOf(GetParam()) + " programming verified");
    // Verification clears the path in the window state but leaves the file on disk.
    EXPECT_TRUE(workspace().values().unverifiedWriteRecord.empty());
    EXPECT_TRUE(std::filesystem::exists(record));
}

TEST_F(WorkspaceTest, AWriteWhoseRecordCannotBeSavedStaysVerifiableInTheWindowOnly) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    // The record's name is taken, and records never replace a file.
    std::filesystem::path taken = workspace().values().liveResults.at(RadioModel::zp5k).backupURL;
    // The record's name is the backup's stem with -pending.json appended.
    taken.replace_filename(taken.stem().string() + "-pending.json");
    std::ofstream(taken) << "taken";
    ASSERT_NO_FATAL_FAILURE(program());

    const WorkspaceValues& values = workspace().values();
    EXPECT_TRUE(values.showingProgramComplete);
    EXPECT_TRUE(values.unverifiedWriteRecord.empty());
    EXPECT_TRUE(values.showingNotice);
    EXPECT_TRUE(values.noticeIsFailure);
    EXPECT_EQ(values.noticeTitle, "Verification record not saved");
    EXPECT_TRUE(values.noticeMessage.startsWith(
        "The write was acknowledged, but its verification record could not be saved."));
    // With a write that has no saved record, closing asks for confirmation, and the question says
    // the write cannot be verified.
    const CloseDecision question = closeDecision(values);
    EXPECT_EQ(question.kind, CloseDecision::Kind::confirm);
    EXPECT_TRUE(question.message.contains("cannot be verified")) << question.message.toStdString();

    // The write stays verifiable in this window: after a power cycle, verifyPending succeeds
    // without any record file.
    radio().powerCycle();
    workspace().verifyPending(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_EQ(workspace().values().noticeTitle, "ZP5K programming verified");
}

TEST_F(WorkspaceTest, ChannelAnnounceCheckboxChoosesOnOrOffNeverPreserve) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        // A radio whose own setting is the opposite, so preserving it would show.
        radio().memory() = sim::makeSampleImage({.channelAnnounceOn = !enabled});
        workspace().setChannelAnnounceEnabled(enabled);
        ASSERT_NO_FATAL_FAILURE(readRadio());
        ASSERT_NO_FATAL_FAILURE(program());
        // The bytes at channelAnnounceOffset in the target image must equal the codec's constant
        // for the checkbox value, whatever the radio held.
        const auto& expected = enabled ? RCDCodec::channelAnnounceOn : RCDCodec::channelAnnounceOff;
        const Bytes& target = workspace().values().pendingVerification->target;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                               target.begin() + RCDCodec::channelAnnounceOffset));
        // Closes the complete panel so the next pass can read and program again.
        workspace().acknowledgeProgramComplete();
    }
}

TEST_F(WorkspaceTest, FailedProgramKeepsTheRadioReadySoProgramCanBeRetried) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    const auto plan = workspace().channels();
    const std::string backup = workspace().values().liveResults.at(RadioModel::zp5k).backupURL;
    // Silences the reply to the write at block address 148, which is 0x94, the address the message
    // shows as 0x00094.
    radio().faults().replies.push_back(ReplyFault::silence(blockWrite(148)));
    workspace().programAttachedCompanyDefault(cable);
    ASSERT_NO_FATAL_FAILURE(finish());

    const QString description =
        "Programming stopped at address 0x00094: radio acknowledgement timed out. Keep the radio "
        "connected and restore from the automatic backup if needed.";
    EXPECT_EQ(workspace().values().liveReadStatus, "Programming stopped: " + description);
    EXPECT_TRUE(workspace().values().showingNotice);
    EXPECT_EQ(workspace().values().noticeTitle, "Company programming stopped");
    // The block write stopped part-way: the notice names the backup to restore from.
    EXPECT_EQ(workspace().values().noticeMessage,
              description + "\n\nBackup to restore from: " + QString::fromStdString(backup));
    EXPECT_FALSE(workspace().values().isProgramming);
    EXPECT_FALSE(workspace().values().pendingVerification);
    EXPECT_FALSE(workspace().values().showingProgramComplete);
    // The ready model and port survive the failure, so a retry needs no new read.
    EXPECT_EQ(workspace().values().autoReadyModel, RadioModel::zp5k);
    EXPECT_EQ(workspace().values().autoReadyPort, cable);
    // The channels are left as they were before the attempt.
    EXPECT_EQ(workspace().channels(), plan);

    // Faults and the notice are cleared before the retry, which then reaches the complete panel.
    radio().faults().replies.clear();
    workspace().setShowingNotice(false);
    ASSERT_NO_FATAL_FAILURE(program());
    EXPECT_TRUE(workspace().values().showingProgramComplete);
}

TEST_F(WorkspaceTest, ProgramWithoutAReadOnThatCableWritesNothing) {
    const QString title = "Read radio first";
    const QString message =
        "Click Read Radio. Programming stays locked until the attached radio is identified and its "
        "immutable backup is complete.";
    // Two ports exist, so a read on one cable can be checked not to unlock the other.
    devices = {"ttyUSB0", "ttyUSB1"};
    workspace().refreshPorts();
    workspace().setAutoPort(cable);
    choose(RadioModel::zp5k);

    // Each refusal must change no value other than the notice, must show the read-first notice,
    // and must open no port.
    const auto expectRefused = [&](const char* name, const QString& port) {
        SCOPED_TRACE(name);
        workspace().setShowingNotice(false);
        const auto before = valuesBesideNotice(workspace());
        // The port-open count is taken before the command; an unchanged count shows the refusal
        // came before any serial access.
        const auto opened = link.cable.portsOpened();
        workspace().programAttachedCompanyDefault(port);
        EXPECT_TRUE(valuesBesideNotice(workspace()) == before);
        EXPECT_TRUE(workspace().values().showingNotice);
        EXPECT_EQ(workspace().values().noticeTitle, title);
        EXPECT_EQ(workspace().values().noticeMessage, message);
        EXPECT_EQ(link.cable.portsOpened(), opened);
    };
    expectRefused("nothing read", cable);

    workspace().readAttachedRadio(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    workspace().setAutoPort("/dev/ttyUSB1");
    expectRefused("read on another cable", "/dev/ttyUSB1");

    workspace().setAutoPort(cable);
    // Makes the read fail at block address 200. Acknowledging the result then leaves a failed last
    // read.
    radio().faults().replies.push_back(ReplyFault::silence(blockRead(200)));
    workspace().readAttachedRadio(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    workspace().acknowledgeResult();
    expectRefused("the last read failed", cable);

    // Across all three refusals, not one memory write reached the radio.
    EXPECT_EQ(radio().countReceived(Command::memoryWrite), 0u);
}

TEST_P(WorkspaceModelTest, VerifyReadsBackSavesTheReportAndClearsTheReadyState) {
    const RadioModel model = GetParam();
    ASSERT_NO_FATAL_FAILURE(programAndPowerCycle());
    const auto written = workspace().values().pendingVerification->channels;
    // Kept to show that the verification's read-back gets a new backup path.
    const auto firstBackup = workspace().values().pendingVerification->before.backupURL;

    workspace().verifyPending(cable);
    EXPECT_TRUE(workspace().values().isProgramming);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "Reading the power-cycled " + nameOf(model) + " for final verification…");
    ASSERT_NO_FATAL_FAILURE(finish());

    // A successful verification saves exactly one -verified.json report.
    const auto reports = reportsIn(link.backups);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(workspace().values().isProgramming);
    EXPECT_FALSE(workspace().values().pendingVerification);
    // A verified write clears the ready state, so the next program needs a new read.
    EXPECT_FALSE(workspace().values().autoReadyModel);
    EXPECT_EQ(workspace().values().autoReadyPort, "");
    EXPECT_EQ(workspace().channels(), written);
    // The read-back, with a backup of its own.
    const NorixLiveReadResult& after = workspace().values().liveResults.at(model);
    EXPECT_NE(after.backupURL, firstBackup);
    // The new backup file holds exactly the raw bytes of the read-back.
    EXPECT_EQ(contentsOf(after.backupURL), after.rawData);
    EXPECT_EQ(workspace().values().liveReadStatus, verifiedStatus);
    EXPECT_TRUE(workspace().values().showingNotice);
    EXPECT_EQ(workspace().values().noticeTitle, nameOf(model) + " programming verified");
    EXPECT_EQ(workspace().values().noticeMessage,
              verifiedMessage + QString::fromStdString(reports[0].filename().string()));
}

TEST_F(WorkspaceTest, FailedVerificationKeepsThePendingWriteForAnotherTry) {
    ASSERT_NO_FATAL_FAILURE(programAndPowerCycle());
    const auto pending = workspace().values().pendingVerification;
    // Silences the read at address 2000, which is 0x7D0, shown as 0x007D0 in the message.
    radio().faults().replies.push_back(ReplyFault::silence(blockRead(2000)));
    workspace().verifyPending(cable);
    ASSERT_NO_FATAL_FAILURE(finish());

    EXPECT_EQ(workspace().values().liveReadStatus, "Pending write still needs verification.");
    EXPECT_EQ(workspace().values().noticeTitle, "ZP5K verification did not complete");
    EXPECT_EQ(workspace().values().noticeMessage,
              "The radio stopped responding while reading address 0x007D0. No write was "
              "attempted.");
    EXPECT_FALSE(workspace().values().isProgramming);
    // The failed attempt leaves the pending record unchanged, so the retry below can verify it.
    EXPECT_EQ(workspace().values().pendingVerification, pending);

    radio().faults().replies.clear();
    workspace().verifyPending(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_FALSE(workspace().values().pendingVerification);
    EXPECT_EQ(workspace().values().liveReadStatus, verifiedStatus);
}

TEST_F(WorkspaceTest, BytesThatDidNotStickFailVerificationWithTheMismatch) {
    // Writes to addresses 894 to 2894 do not stick in the simulated radio. 894 is 0x37E, where the
    // mismatch message starts.
    radio().faults().nonStickyRanges = {{894, 2894}};
    ASSERT_NO_FATAL_FAILURE(programAndPowerCycle());
    workspace().verifyPending(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_EQ(workspace().values().noticeTitle, "ZP5K verification did not complete");
    EXPECT_TRUE(workspace().values().noticeMessage.startsWith(
        "The write completed, but live read-back did not match the requested channel plan:\n"
        "Configuration mismatch at 0x0037E-"));
    EXPECT_TRUE(workspace().values().pendingVerification);
    // A failed comparison saves no report and keeps the write pending.
    EXPECT_TRUE(reportsIn(link.backups).empty());
}

TEST_F(WorkspaceTest, VerifyWithoutCableKeepsTheWritePending) {
    ASSERT_NO_FATAL_FAILURE(programAndPowerCycle());
    const auto before = valuesBesideNotice(workspace());
    // An empty port is refused before anything starts, and every value other than the notice stays
    // as it was.
    workspace().verifyPending("");
    EXPECT_TRUE(valuesBesideNotice(workspace()) == before);
    EXPECT_EQ(workspace().values().noticeTitle, "No cable selected");
    EXPECT_EQ(workspace().values().noticeMessage, "Select the ZP5K programming cable first.");

    // The same through the optional verification: the record becomes pending and stays so.
    workspace().acknowledgeProgramComplete();
    const auto record = workspace().values().optionalVerification;
    ASSERT_TRUE(record);
    workspace().setShowingNotice(false);
    // With no cable, the optional record is moved to pendingVerification before the refusal, and
    // it stays there.
    workspace().verifyOptional("");
    EXPECT_EQ(workspace().values().pendingVerification, record);
    EXPECT_FALSE(workspace().values().optionalVerification);
    EXPECT_EQ(workspace().values().noticeMessage, "Select the ZP5K programming cable first.");
    EXPECT_FALSE(workspace().values().isProgramming);
}

TEST_F(WorkspaceTest, OKMovesToTheNextRadioAndTheWriteStaysVerifiable) {
    ASSERT_NO_FATAL_FAILURE(programAndPowerCycle());
    const auto pending = workspace().values().pendingVerification;
    const auto plan = workspace().channels();
    // OK clears the per-radio state (results, master model and ready state) but keeps the channels
    // and the chosen model for the next radio.
    workspace().acknowledgeProgramComplete();

    EXPECT_FALSE(workspace().values().showingProgramComplete);
    EXPECT_FALSE(workspace().values().pendingVerification);
    EXPECT_EQ(workspace().values().optionalVerification, pending);
    EXPECT_FALSE(workspace().values().autoReadyModel);
    EXPECT_EQ(workspace().values().autoReadyPort, "");
    EXPECT_TRUE(workspace().values().liveResults.empty());
    EXPECT_FALSE(workspace().values().masterModel);
    EXPECT_EQ(workspace().values().liveReadStatus,
              "Complete. Attach the next ZP5K and click Read Radio.");
    EXPECT_EQ(workspace().channels(), plan);
    EXPECT_EQ(workspace().values().selectedRadioModel, RadioModel::zp5k);

    // verifyOptional moves the optional record back to pending at once and starts the read.
    workspace().verifyOptional(cable);
    EXPECT_TRUE(workspace().values().isProgramming);
    EXPECT_EQ(workspace().values().pendingVerification, pending);
    EXPECT_FALSE(workspace().values().optionalVerification);
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_FALSE(workspace().values().pendingVerification);
    EXPECT_EQ(workspace().values().noticeTitle, "ZP5K programming verified");
}

TEST_F(WorkspaceTest, ANewReadEndsTheOptionalVerification) {
    ASSERT_NO_FATAL_FAILURE(programAndPowerCycle());
    workspace().acknowledgeProgramComplete();
    ASSERT_TRUE(workspace().values().optionalVerification);
    workspace().readAttachedRadio(cable);
    // The read clears the optional record as soon as it starts, before finish().
    EXPECT_FALSE(workspace().values().optionalVerification);
    ASSERT_NO_FATAL_FAILURE(finish());

    const auto before = valuesBesideNotice(workspace());
    // With no optional record left, this call changes nothing, and the ready state from the new
    // read stays.
    workspace().verifyOptional(cable);
    EXPECT_TRUE(valuesBesideNotice(workspace()) == before);
    EXPECT_EQ(workspace().values().autoReadyModel, RadioModel::zp5k);
}

TEST_F(WorkspaceTest, ConnectionRefreshGivesUpThePendingWrite) {
    ASSERT_NO_FATAL_FAILURE(programAndPowerCycle());
    const auto plan = workspace().channels();
    // The refresh drops the pending write, the selected model, the ready state and the live
    // results before finish(), but keeps the master model and the channels.
    workspace().refreshConnection();
    EXPECT_FALSE(workspace().values().pendingVerification);
    EXPECT_FALSE(workspace().values().selectedRadioModel);
    EXPECT_FALSE(workspace().values().autoReadyModel);
    EXPECT_TRUE(workspace().values().liveResults.empty());
    EXPECT_EQ(workspace().values().masterModel, RadioModel::zp5k);
    EXPECT_EQ(workspace().channels(), plan);
    ASSERT_NO_FATAL_FAILURE(finish());
    // The complete panel, still open over the window, closes on its "OK".
    EXPECT_TRUE(workspace().values().showingProgramComplete);
    workspace().acknowledgeProgramComplete();
    EXPECT_FALSE(workspace().values().showingProgramComplete);
    // The refresh had already dropped the pending write, so OK has nothing to move into
    // optionalVerification.
    EXPECT_FALSE(workspace().values().optionalVerification);
}

TEST_F(WorkspaceTest, AConnectionRefreshKeepsTheOptionalVerification) {
    ASSERT_NO_FATAL_FAILURE(programAndPowerCycle());
    workspace().acknowledgeProgramComplete();
    const auto record = workspace().values().optionalVerification;
    // Unlike a pending write, an optional record survives the connection refresh.
    workspace().refreshConnection();
    ASSERT_NO_FATAL_FAILURE(finish());
    EXPECT_EQ(workspace().values().optionalVerification, record);
}

}  // namespace
}  // namespace ferrolink::test_support
