// Restoring a radio from its backup against the simulated radio, in virtual time: the backup
// loaded and checked before any cable is opened, a fresh read, the write through the company
// write's block writing, the power cycle and the verification with its own report.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "formats/file_reading.hpp"
#include "formats/rcd_error.hpp"
#include "formats/time_text.hpp"
#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_read.hpp"
#include "link/read_ranges.hpp"
#include "model/radio_profile.hpp"
#include "programming/backup_file_error.hpp"
#include "programming/company_write.hpp"
#include "programming/pending_record.hpp"
#include "programming/restore_write.hpp"
#include "programming/write_plans.hpp"
#include "sim/radio_frames.hpp"
#include "support/file_contents.hpp"
#include "support/printers.hpp"
#include "support/simulated_link.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

namespace fs = std::filesystem;
using test_support::contentsOf;
using test_support::SimulatedLink;

const std::string cablePath = "/dev/ttyUSB0";

/// True when `memory` holds `expected` in every byte the write plan of `model` sends.
testing::AssertionResult equalOverWriteSpan(const Bytes& memory, const Bytes& expected,
                                            RadioModel model) {
    for (const auto& block : writeAddressPlan(model)) {
        for (std::uint32_t offset = block.address; offset < block.address + block.length;
             ++offset) {
            if (memory[offset] != expected[offset]) {
                return testing::AssertionFailure() << "differs at byte " << offset;
            }
        }
    }
    return testing::AssertionSuccess();
}

/// A company write that loses power after `stored` blocks: the radio is left part-written.
NorixLiveReadResult cutCompanyWrite(RadioModel model, SimulatedLink& link, int stored) {
    const auto before = readRadio(cablePath, model, link.context);
    link.radio().faults().powerLossAfterBlock = stored;
    EXPECT_THROW(
        writeCompanyConfiguration(cablePath, before, ChannelAnnounceMode::on, link.context),
        NorixSerialError);
    link.radio().faults().powerLossAfterBlock.reset();
    link.radio().powerCycle();
    return before;
}

NorixPendingVerification restore(const fs::path& backup, SimulatedLink& link) {
    const RestorePlan plan = planRestore(backup);
    const auto fresh = readBeforeRestore(cablePath, plan, link.context);
    return writeRestore(cablePath, fresh, plan, link.context);
}

class RestoreWriteTest : public testing::TestWithParam<RadioModel> {};

INSTANTIATE_TEST_SUITE_P(Models, RestoreWriteTest,
                         testing::Values(RadioModel::zp5ki, RadioModel::zp5k),
                         [](const auto& info) { return std::string(rawValue(info.param)); });

TEST_P(RestoreWriteTest, CutWriteRestoredLeavesTheRadioAsItsBackup) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    const Bytes original = link.radio().memory();
    const auto before = cutCompanyWrite(model, link, 315);
    ASSERT_FALSE(equalOverWriteSpan(link.radio().memory(), before.rawData, model));
    // Part of two images: a read that must decode the radio refuses it, a restore does not.
    EXPECT_THROW(readRadio(cablePath, model, link.context), RCDError);

    link.clock().advance(std::chrono::seconds(5));
    // Named by its manifest; the image is found beside it.
    const auto pending = restore(before.manifestURL, link);
    EXPECT_EQ(pending.acknowledgedBlocks, 630);
    EXPECT_EQ(pending.restoredBackup, before.backupURL);
    EXPECT_EQ(pending.writeKind(), WriteKind::restore);
    EXPECT_NE(pending.before.backupURL, before.backupURL) << "the restore reads a fresh backup";

    // Every byte the write sends is the backup's; a ZP5K's whole image is read, so its memory is
    // the radio's as it was before the cut write, the programming timestamp included.
    EXPECT_TRUE(equalOverWriteSpan(link.radio().memory(), pending.target, model));
    for (const auto& range : radioProfile(model).readRanges) {
        for (std::uint32_t offset = range.first; offset < range.last + readBlockSize; ++offset) {
            ASSERT_EQ(pending.target[offset], before.rawData[offset]) << offset;
        }
    }
    if (model == RadioModel::zp5k) {
        EXPECT_EQ(link.radio().memory(), original);
    }

    // Saved and verified later, as the command line does it; the report says it was a restore.
    const fs::path record = savePendingVerification(pending, cablePath, link.context);
    const auto loaded = loadPendingVerification(record);
    EXPECT_EQ(loaded, pending);
    link.radio().powerCycle();
    const auto verified = verifyCompanyWrite(cablePath, loaded, link.context);
    const std::string stem =
        std::string(rawValue(model)) + "-Restore-" + localFileStamp(link.clock().wallTime());
    EXPECT_EQ(verified.report, link.backups.path() / (stem + "-verified.json"));
    EXPECT_EQ(contentsOf(link.backups.path() / (stem + "-target.norixraw")), pending.target);
    const auto json = nlohmann::json::parse(readFileText(record, 1 << 20));
    EXPECT_EQ(json["write_kind"], "Restore");
    EXPECT_EQ(json["restored_backup"], before.backupURL.string());
}

// The four ranges a ZP5Ki never lets be read hold 0xFF in its backup; they are written as the
// company write writes them, from the captured write baseline.
TEST(RestoreWriteKiTest, GapsAreWrittenAsTheCompanyWriteWritesThem) {
    SimulatedLink link(RadioModel::zp5ki);
    const auto before = readRadio(cablePath, RadioModel::zp5ki, link.context);
    const auto company =
        writeCompanyConfiguration(cablePath, before, ChannelAnnounceMode::on, link.context);
    link.radio().powerCycle();
    link.clock().advance(std::chrono::seconds(5));

    const auto pending = restore(before.backupURL, link);
    const auto unread = [](std::uint32_t offset) {
        for (const auto& range : zp5kiProfile.readRanges) {
            if (offset >= range.first && offset < range.last + readBlockSize) {
                return false;
            }
        }
        return true;
    };
    int gapBytesWritten = 0;
    for (const auto& block : writeAddressPlan(RadioModel::zp5ki)) {
        for (std::uint32_t offset = block.address; offset < block.address + block.length;
             ++offset) {
            if (unread(offset)) {
                ASSERT_EQ(before.rawData[offset], 0xFF) << offset;
                ASSERT_EQ(link.radio().memory()[offset], company.target[offset]) << offset;
                ++gapBytesWritten;
            }
        }
    }
    EXPECT_GT(gapBytesWritten, 0);

    link.radio().powerCycle();
    EXPECT_NO_THROW(verifyCompanyWrite(cablePath, pending, link.context));
}

TEST_P(RestoreWriteTest, AnotherRadiosBackupWritesNothing) {
    const RadioModel model = GetParam();
    SimulatedLink link(model);
    const auto backup = readRadio(cablePath, model, link.context);
    link.radio().setIdentity(sim::RadioFrames::identityFrame(model, "SN2222222"));
    link.clock().advance(std::chrono::seconds(5));

    try {
        restore(backup.backupURL, link);
        FAIL() << "restored to another radio";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::wrongModel);
        const std::string text = error.what();
        EXPECT_NE(text.find(backup.radioIdentity), std::string::npos) << text;
        EXPECT_NE(text.find("SN2222222"), std::string::npos) << text;
    }
    EXPECT_EQ(link.radio().countReceived(Command::memoryWrite), 0u);
    EXPECT_EQ(link.cable.portsClosed(), link.cable.portsOpened());
}

/// Damages a backup pair in place (its files are read-only record files).
using Damage = std::function<void(const NorixLiveReadResult&)>;

void overwrite(const fs::path& file, const std::function<void(std::string&)>& change) {
    std::string contents = readFileText(file, 1 << 20);
    change(contents);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
}

void changeManifest(const fs::path& manifest, const char* key, const nlohmann::json& value) {
    overwrite(manifest, [&](std::string& text) {
        auto json = nlohmann::json::parse(text);
        if (value.is_null()) {
            json.erase(key);
        } else {
            json[key] = value;
        }
        text = json.dump();
    });
}

// A backup that is not whole and unchanged fails as a file error before any cable is opened.
TEST(RestoreBackupFileTest, NotAWholeBackupOpensNoCable) {
    struct Case {
        const char* name;
        Damage damage;
        std::optional<BackupFileError::Kind> kind;  // none: a file error of the platform
    };
    using Kind = BackupFileError::Kind;
    const std::vector<Case> cases{
        {"one byte of the image changed",
         [](const auto& b) { overwrite(b.backupURL, [](std::string& s) { s[5000] ^= 0x01; }); },
         Kind::digestMismatch},
        {"image cut short",
         [](const auto& b) { overwrite(b.backupURL, [](std::string& s) { s.pop_back(); }); },
         Kind::wrongSize},
        {"image missing", [](const auto& b) { fs::remove(b.backupURL); }, std::nullopt},
        {"manifest missing", [](const auto& b) { fs::remove(b.manifestURL); }, std::nullopt},
        {"manifest not JSON",
         [](const auto& b) { overwrite(b.manifestURL, [](std::string& s) { s = "{"; }); },
         Kind::malformedManifest},
        {"digest missing", [](const auto& b) { changeManifest(b.manifestURL, "sha256", nullptr); },
         Kind::malformedManifest},
        {"model unknown", [](const auto& b) { changeManifest(b.manifestURL, "model", "ZP9"); },
         Kind::malformedManifest},
        {"identity not text",
         [](const auto& b) { changeManifest(b.manifestURL, "radio_identity", 7); },
         Kind::malformedManifest},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SimulatedLink link(RadioModel::zp5k);
        const auto backup = readRadio(cablePath, RadioModel::zp5k, link.context);
        const std::size_t opened = link.cable.portsOpened();
        test.damage(backup);
        try {
            planRestore(backup.manifestURL);
            ADD_FAILURE() << "the backup was accepted";
        } catch (const BackupFileError& error) {
            EXPECT_EQ(std::optional(error.kind()), test.kind) << error.what();
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(std::nullopt, test.kind) << error.what();
        }
        EXPECT_EQ(link.cable.portsOpened(), opened);
    }
}

TEST(RestoreBackupFileTest, OnlyABackupsTwoNamesAreTaken) {
    SimulatedLink link(RadioModel::zp5k);
    const auto backup = readRadio(cablePath, RadioModel::zp5k, link.context);
    EXPECT_EQ(planRestore(backup.backupURL).backup, planRestore(backup.manifestURL).backup);
    EXPECT_EQ(planRestore(backup.backupURL).backup.read, backup);
    try {
        planRestore(fs::path(backup.backupURL).replace_extension(".csv"));
        ADD_FAILURE() << "a plan file's name was taken for a backup";
    } catch (const BackupFileError& error) {
        EXPECT_EQ(error.kind(), BackupFileError::Kind::notABackup);
    }
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
