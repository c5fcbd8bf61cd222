#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "formats/digest.hpp"
#include "records/digest_check.hpp"
#include "records/ledger_building.hpp"
#include "records/record_document.hpp"
#include "records_fixture.hpp"
#include "support/fleet_folder.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::records {
namespace {

namespace fs = std::filesystem;
using test_support::FleetFolder;
using test_support::TempFolder;
using namespace test_fixture;

TEST(DigestCheck, AFlippedByteInAnyImageIsNamedWithBothDigests) {
    // A backup image, a pending write's target and a report's target.
    for (int damaged = 0; damaged < 3; ++damaged) {
        SCOPED_TRACE(damaged);
        TempFolder folder;
        FleetFolder fleet(folder.path());
        const auto before = fleet.read(RadioModel::zp5k, "5K0000001");
        const fs::path pending = fleet.write(before);
        const fs::path report = fleet.verify(before);
        fleet.read(RadioModel::zp5ki, "KI0000002");
        const fs::path image[] = {
            before.backupURL,
            pending.parent_path() / (pending.stem().string() + "-target.norixraw"),
            report.parent_path() / (report.stem().string().substr(0, 28) + "-target.norixraw"),
        };
        ASSERT_TRUE(fs::exists(image[damaged]));
        std::string bytes = contentsOf(image[damaged]);
        const std::string recorded = sha256Hex(Bytes(bytes.begin(), bytes.end()));
        bytes[70000] ^= 0x01;
        replaceContents(image[damaged], bytes);

        FleetLedger ledger = buildFleetLedger({folder.path()});
        EXPECT_TRUE(ledger.problems.empty()) << "found without the check";
        CheckProgress last;
        int reports = 0;
        const std::size_t checked = checkDigests(
            ledger,
            [&](const CheckProgress& progress) {
                last = progress;
                ++reports;
            },
            2);

        // Two backups of the first radio (before and after), the two targets, the second radio.
        EXPECT_EQ(checked, 5u);
        EXPECT_GE(reports, 1);
        EXPECT_EQ(last.filesDone, 5u);
        EXPECT_EQ(last.filesTotal, 5u);
        EXPECT_EQ(last.bytesDone, 5u * 130'000u);
        EXPECT_EQ(last.bytesTotal, last.bytesDone);
        ASSERT_EQ(ledger.problems.size(), 1u);
        const LedgerProblem& problem = ledger.problems[0];
        EXPECT_EQ(problem.kind, LedgerProblemKind::digestMismatch);
        EXPECT_EQ(problem.file, image[damaged]);
        EXPECT_EQ(problem.recordedDigest, recorded);
        EXPECT_EQ(problem.actualDigest, sha256Hex(Bytes(bytes.begin(), bytes.end())));
        EXPECT_THAT(describe(problem), testing::HasSubstr(recorded));
    }
}

/// Images and records that the check must judge without hanging or reading on: a FIFO swapped in
/// after the scan, an image of another size (a sparse file of 20 GB among them). Each is damaged,
/// said at once; the rest of the check goes on.
TEST(DigestCheck, AFileThatCannotBeAnImageIsDamagedAtOnce) {
    const auto resized = [](std::uint64_t size) {
        return [size](const fs::path& image) {
            fs::permissions(image, fs::perms::owner_write, fs::perm_options::add);
            fs::resize_file(image, size);
        };
    };
    const auto fifo = [](const fs::path& image) {
        fs::remove(image);
        ASSERT_EQ(::mkfifo(image.c_str(), 0444), 0);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        LedgerProblemKind kind;
    };
    const Case cases[] = {
        {"a byte short", resized(129'999), LedgerProblemKind::wrongSize},
        {"a sparse 20 GB file", resized(20'000'000'000), LedgerProblemKind::wrongSize},
        {"empty", resized(0), LedgerProblemKind::wrongSize},
        {"a FIFO", fifo, LedgerProblemKind::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        FleetFolder fleet(folder.path());
        const auto damaged = fleet.read(RadioModel::zp5k, "5K0000001");
        fleet.read(RadioModel::zp5k, "5K0000002");
        FleetLedger ledger = buildFleetLedger({folder.path()});
        ASSERT_TRUE(ledger.problems.empty());

        // Changed after the folder was scanned, before its image is read.
        c.damage(damaged.backupURL);
        CheckProgress last;
        checkDigests(
            ledger, [&](const CheckProgress& progress) { last = progress; }, 2);
        EXPECT_THAT(problemsOf(ledger), testing::ElementsAre(testing::Pair(
                                            c.kind, damaged.backupURL.filename().string())));
        // Only the whole image was read.
        EXPECT_EQ(last.bytesDone, 130'000u);
    }
}

/// A record swapped for a FIFO after the scan is a record that cannot be read, not a wait.
TEST(DigestCheck, ARecordSwappedForAFIFOIsUnreadable) {
    TempFolder folder;
    FleetFolder fleet(folder.path());
    const auto before = fleet.read(RadioModel::zp5k, "5K0000001");
    const fs::path record = fleet.write(before);
    fs::remove(record);
    ASSERT_EQ(::mkfifo(record.c_str(), 0444), 0);
    const auto name = classifyRecordFileName(record.filename().string());
    ASSERT_TRUE(name);
    EXPECT_THROW(readRecordDocument(record, *name), RecordReadError);
}

}  // namespace
}  // namespace ferrolink::records
