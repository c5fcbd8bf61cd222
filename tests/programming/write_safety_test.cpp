// A write that must not start, and a verification that must not certify another radio: the
// company write against the simulated radio, in virtual time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "formats/json_encoding_error.hpp"
#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_read.hpp"
#include "programming/company_write.hpp"
#include "programming/write_room.hpp"
#include "sim/radio_frames.hpp"
#include "support/printers.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

namespace fs = std::filesystem;
using test_support::SimulatedLink;
using testing::HasSubstr;

const std::string cablePath = "/dev/ttyUSB0";

std::size_t reportCount(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        count += entry.path().filename().string().ends_with("-verified.json") ? 1 : 0;
    }
    return count;
}

TEST(VerifyIdentityTest, AnotherRadioWithTheSameContentsFailsNamingBothAndWritesNoReport) {
    SimulatedLink link(RadioModel::zp5k);
    const std::string written = "SN1111111";
    link.radio().setIdentity(sim::RadioFrames::identityFrame(RadioModel::zp5k, written));
    const auto before = readRadio(cablePath, RadioModel::zp5k, link.context);
    const auto pending =
        writeCompanyConfiguration(cablePath, before, ChannelAnnounceMode::off, link.context);
    link.radio().powerCycle();
    // A second radio given the same target: every byte compared matches.
    link.radio().setIdentity(sim::RadioFrames::identityFrame(RadioModel::zp5k, "SN2222222"));
    const std::string other = readRadio(cablePath, RadioModel::zp5k, link.context).radioIdentity;
    link.radio().powerCycle();

    try {
        verifyCompanyWrite(cablePath, pending, link.context);
        ADD_FAILURE() << "another radio was certified";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::wrongModel);
        EXPECT_EQ(std::string(error.what()),
                  "The radio on this cable (" + other + ") is not the radio that was written (" +
                      before.radioIdentity +
                      "). It was read and backed up but not changed. Connect the radio that was "
                      "written and verify again.");
        EXPECT_THAT(before.radioIdentity, HasSubstr(written));
    }
    EXPECT_EQ(reportCount(link.backups.path()), 0u);
}

/// A read on `link`, then a company write with the context changed by `change`: the write must
/// fail with what `check` accepts, before a single block reaches the radio.
template <typename Check>
void expectRefusedBeforeAnyBlock(SimulatedLink& link, LinkContext context, Check check) {
    const auto before = readRadio(cablePath, RadioModel::zp5ki, link.context);
    const Bytes memoryAfterRead = link.radio().memory();
    link.radio().clearLog();
    try {
        writeCompanyConfiguration(cablePath, before, ChannelAnnounceMode::off, context);
        ADD_FAILURE() << "the write went ahead";
    } catch (...) {
        check(std::current_exception());
    }
    EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), 0u);
    EXPECT_EQ(link.cable.portsOpened(), 1u) << "the cable was opened for the write";
    EXPECT_EQ(link.radio().memory(), memoryAfterRead);
}

int fileErrorOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const fs::filesystem_error& e) {
        return e.code().value();
    } catch (...) {
        return -1;
    }
}

TEST(WriteRoomTest, NoRoomForTheRecordsOnTheFileSystemLeavesTheRadioUntouched) {
    SimulatedLink link(RadioModel::zp5ki);
    LinkContext context = link.context;
    // Room for the read-back and the report, or for the pending record, but not for all of them:
    // the backup folder and the record folder share one file system.
    context.freeSpace = [](const fs::path&) {
        return 2 * 130'000 + 2 * recordJSONBudget + recordSpaceMargin;
    };
    expectRefusedBeforeAnyBlock(
        link, context, [](std::exception_ptr error) { EXPECT_EQ(fileErrorOf(error), ENOSPC); });
}

TEST(WriteRoomTest, ABackupFolderThatCannotBeMadeLeavesTheRadioUntouched) {
    SimulatedLink link(RadioModel::zp5ki);
    const fs::path notAFolder = link.backups.path() / "file";
    std::ofstream(notAFolder) << "x";
    LinkContext context = link.context;
    context.backupFolder = notAFolder / "Backups";
    expectRefusedBeforeAnyBlock(
        link, context, [](std::exception_ptr error) { EXPECT_EQ(fileErrorOf(error), ENOTDIR); });
}

TEST(WriteRoomTest, AHomeFolderThatIsNotUTF8LeavesTheRadioUntouched) {
    SimulatedLink link(RadioModel::zp5ki);
    // The read's own manifest holds no path, so the read succeeds in such a folder.
    link.context.backupFolder = link.backups.path() / "Dokumente\xFF" / "Norix Radio Backups";
    expectRefusedBeforeAnyBlock(link, link.context, [](std::exception_ptr error) {
        EXPECT_THROW(std::rethrow_exception(error), JSONEncodingError);
    });
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
