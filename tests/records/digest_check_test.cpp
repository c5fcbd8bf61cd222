#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/digest.hpp"
#include "records/digest_check.hpp"
#include "records/ledger_building.hpp"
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

}  // namespace
}  // namespace ferrolink::records
