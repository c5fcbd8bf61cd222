// Restore Backup against the simulated radio, through the workspace's background thread: the
// backups offered, the backup checked before any cable is opened, the restore of a radio a write
// left part-written, its verification, and the radios and files it refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/time_text.hpp"
#include "link/frames.hpp"
#include "support/fleet_folder.hpp"
#include "support/printers.hpp"
#include "support/temp_folder.hpp"
#include "workspace/content_state.hpp"
#include "workspace/restore_choices.hpp"
#include "workspace/restore_rules.hpp"
#include "workspace_fixture.hpp"

namespace ferrolink::test_support {
namespace {

namespace fs = std::filesystem;
namespace Command = NorixSerialReader::Command;

using sim::ReplyFault;
using sim::RequestMatch;

// Builds a match for a memory-write request at one block address, used to silence the reply to
// that block's write.
RequestMatch blockWrite(std::uint32_t address) {
    return RequestMatch{}.command(Command::memoryWrite).at(address);
}

TEST(RestoreChoices, TheModelsBackupsNewestFirstWithTheCablesSubfolders) {
    const TempFolder folder;
    FleetFolder main(folder.path());
    // A second fleet folder sits in a ttyUSB1 subfolder with a clock one hour later, so its read
    // is the newest backup.
    FleetFolder cable(folder.path() / "ttyUSB1",
                      sim::VirtualClock::defaultStart() + std::chrono::hours(1));
    const auto oldest = main.read(RadioModel::zp5k, "5K0000001");
    // The write leaves a pending record beside oldest's read; the expected count of two shows it
    // is not listed as a choice of its own.
    main.write(oldest);  // a pending record is no backup
    main.read(RadioModel::zp5ki, "KI0000002");
    const auto unfinished = main.read(RadioModel::zp5k, "5K0000003");
    fs::remove(unfinished.backupURL);  // a manifest without its image cannot be restored
    const auto newest = cable.read(RadioModel::zp5k, "5K0000004");

    // Of the three ZP5K reads, the one whose image was removed is dropped, leaving two, with the
    // later subfolder backup first.
    const auto choices = backupChoices(folder.path(), RadioModel::zp5k);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].manifest, newest.manifestURL);
    EXPECT_EQ(choices[0].identity, newest.radioIdentity);
    EXPECT_EQ(choices[1].manifest, oldest.manifestURL);
    EXPECT_LT(choices[1].takenAt, choices[0].takenAt);
    // The single ZP5Ki read is listed only under its own model.
    EXPECT_EQ(backupChoices(folder.path(), RadioModel::zp5ki).size(), 1u);
    // Before the first read there is no backup folder: no backup, no failure.
    EXPECT_TRUE(backupChoices(folder.path() / "not yet", RadioModel::zp5k).empty());
}

TEST_F(WorkspaceTest, AWriteStoppedPartWayIsRestoredFromItsOwnBackupAndVerified) {
    const Bytes original = radio().memory();
    ASSERT_NO_FATAL_FAILURE(readRadio());
    const NorixLiveReadResult before = workspace().values().liveResults.at(RadioModel::zp5k);
    // Silences the reply to the write of block 148, so programming stops part way and leaves the
    // radio's memory different from the original.
    radio().faults().replies.push_back(ReplyFault::silence(blockWrite(148)));
    workspace().programAttachedCompanyDefault(cable);
    ASSERT_NO_FATAL_FAILURE(finish());
    ASSERT_EQ(workspace().values().noticeTitle, "Company programming stopped");
    ASSERT_NE(radio().memory(), original);
    // The notice offers the backup of the read before the write.
    EXPECT_EQ(restoreOffered(workspace().values()), before.backupURL);

    radio().faults().replies.clear();
    // Faults are cleared and the radio is power-cycled, so the restore runs against a radio that
    // answers again.
    radio().powerCycle();
    // prepareRestore returns the confirmation question and the plan; restoreBackup below receives
    // that same request.
    const auto request = workspace().prepareRestore(restoreOffered(workspace().values()));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->question.title, "Restore Backup");
    EXPECT_EQ(request->question.goAhead, "Restore");
    const QString message = request->question.message;
    // The question names the cable, model and backup time as local date-time text taken from the
    // plan's backup.
    EXPECT_TRUE(message.startsWith(
        "Restore the ZP5K on /dev/ttyUSB0 from its backup of " +
        QString::fromStdString(localDateTime(request->plan->backup.createdAt)) + "?"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("\nRadio: ZP5K 5K2604117, firmware V2.14.07\n"))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Backup: " +
                                 QString::fromStdString(before.backupURL.filename().string())));

    workspace().setShowingNotice(false);
    // Hides the stopped-write notice before the restore starts.
    workspace().restoreBackup(cable, *request);
    {
        SCOPED_TRACE("restoring");
        const WorkspaceValues& values = workspace().values();
        // While the background restore runs, the window shows Restoring and refuses to close.
        EXPECT_TRUE(values.isProgramming);
        EXPECT_EQ(activityLabel(values), "Restoring");
        EXPECT_TRUE(
            stageStatus(values).startsWith("Restoring the attached ZP5K from its backup of "));
        EXPECT_EQ(closeDecision(values).kind, CloseDecision::Kind::refuse);
    }
    ASSERT_NO_FATAL_FAILURE(finish());
    {
        SCOPED_TRACE("restored");
        const WorkspaceValues& values = workspace().values();
        // After the restore, a pending verification names the restored backup and all 630
        // acknowledged blocks, and closing now asks for confirmation instead of being refused.
        ASSERT_TRUE(values.pendingVerification) << values.noticeMessage.toStdString();
        EXPECT_EQ(values.pendingVerification->restoredBackup, before.backupURL);
        EXPECT_EQ(values.pendingVerification->acknowledgedBlocks, 630);
        EXPECT_TRUE(values.showingProgramComplete);
        EXPECT_TRUE(values.programCompleteMessage.startsWith("ZP5K restored from its backup of "));
        EXPECT_EQ(values.liveReadStatus, "ZP5K restored: all 630 blocks acknowledged.");
        EXPECT_EQ(stageStatus(values), "Restore complete.");
        EXPECT_TRUE(values.restoringBackup.empty());
        EXPECT_FALSE(values.unverifiedWriteRecord.empty());
        EXPECT_EQ(closeDecision(values).kind, CloseDecision::Kind::confirm);
        // A ZP5K's whole image is read: it holds its backup again, byte for byte.
        EXPECT_EQ(radio().memory(), original);
        EXPECT_EQ(radio().memory(), before.rawData);
    }

    // The radio is power-cycled again so verification reads the restored image back after a
    // restart.
    radio().powerCycle();
    workspace().verifyPending(cable);
    EXPECT_EQ(activityLabel(workspace().values()), "Verifying");
    ASSERT_NO_FATAL_FAILURE(finish());
    const WorkspaceValues& values = workspace().values();
    EXPECT_EQ(values.noticeTitle, "ZP5K restore verified") << values.noticeMessage.toStdString();
    EXPECT_TRUE(values.noticeMessage.contains(
        QString::fromStdString(before.backupURL.filename().string())));
    // The verification report's file name starts with "ZP5K-Restore-".
    EXPECT_TRUE(values.lastVerifiedReport.filename().string().starts_with("ZP5K-Restore-"));
    EXPECT_EQ(values.liveReadStatus,
              "Restored 630 blocks; channels and full readable configuration passed power-cycle "
              "read-back.");
    EXPECT_FALSE(values.pendingVerification);
}

// A backup of a radio with a different serial is placed in the backup folder; prepareRestore
// accepts the whole file, and the refusal comes only during restoreBackup.
TEST_F(WorkspaceTest, AnotherRadiosBackupIsRefusedWithNothingWritten) {
    choose(RadioModel::zp5k);
    FleetFolder other(link.context.backupFolder);
    const auto backup = other.read(RadioModel::zp5k, "5K0000001");
    const auto request = workspace().prepareRestore(backup.backupURL);
    ASSERT_TRUE(request);

    workspace().restoreBackup(cable, *request);
    ASSERT_NO_FATAL_FAILURE(finish());
    const WorkspaceValues& values = workspace().values();
    EXPECT_EQ(values.noticeTitle, "Restore stopped");
    // The failure names the identity recorded in the backup.
    EXPECT_TRUE(values.noticeMessage.contains("is not the radio the backup was taken from (" +
                                              QString::fromStdString(backup.radioIdentity) + ")"))
        << values.noticeMessage.toStdString();
    EXPECT_EQ(values.liveReadStatus, "Restore stopped: " + values.noticeMessage);
    // No memory write was sent before the refusal.
    EXPECT_EQ(radio().countReceived(Command::memoryWrite), 0u);
    EXPECT_FALSE(values.pendingVerification);
    EXPECT_FALSE(values.isProgramming);
    // Nothing was written: no restore is offered with the failure.
    EXPECT_TRUE(restoreOffered(values).empty());
}

// Each row gives prepareRestore a file it must reject before any cable is opened.
TEST_F(WorkspaceTest, ABackupThatIsNotWholeIsRefusedBeforeAnyCableIsOpened) {
    ASSERT_NO_FATAL_FAILURE(readRadio());
    const NorixLiveReadResult read = workspace().values().liveResults.at(RadioModel::zp5k);
    const TempFolder copies;
    const fs::path damaged = copies.path() / read.backupURL.filename();
    fs::copy_file(read.backupURL, damaged);
    fs::copy_file(read.manifestURL, copies.path() / read.manifestURL.filename());
    // Adds owner write permission so the copied image can be changed in place.
    fs::permissions(damaged, fs::perms::owner_write, fs::perm_options::add);
    {
        std::fstream image(damaged, std::ios::in | std::ios::out | std::ios::binary);
        image.seekp(5000);
        // Flips the lowest bit of byte 5000, so the size is unchanged but the SHA-256 check fails.
        image.put(static_cast<char>(read.rawData[5000] ^ 0x01));
    }
    const fs::path plan = copies.path() / "plan.csv";
    std::ofstream(plan) << "not a backup\n";

    const struct {
        const char* name;
        fs::path file;
        const char* says;
    } rows[] = {
        {"one byte changed", damaged, "SHA-256"},
        {"not a backup's name", plan, "plan.csv"},
        {"no such file", copies.path() / "ZP5K-20260101-000000.json", "ZP5K-20260101-000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        workspace().setShowingNotice(false);
        // Ports opened are counted before each row and compared after, proving the rejection
        // happens without opening a cable.
        const auto opened = link.cable.portsOpened();
        EXPECT_FALSE(workspace().prepareRestore(row.file));
        const WorkspaceValues& values = workspace().values();
        EXPECT_TRUE(values.showingNotice);
        EXPECT_EQ(values.noticeTitle, "The backup cannot be restored");
        EXPECT_TRUE(values.noticeMessage.contains(row.says)) << values.noticeMessage.toStdString();
        EXPECT_EQ(link.cable.portsOpened(), opened);
    }
}

}  // namespace
}  // namespace ferrolink::test_support
