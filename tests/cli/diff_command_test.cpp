// diff: what differs between two files, or what a write changed, as the terminal and scripts
// read it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli_bench.hpp"
#include "formats/plan_file.hpp"
#include "formats/rcd_codec.hpp"
#include "formats/record_file.hpp"
#include "support/fleet_folder.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// A backup, a verified write of it and two images whose A4 is at 461.45 and at 462.5625 MHz.
class DiffCommandTest : public testing::Test {
protected:
    // The fleet writes into the bench's backup folder, so the backup, the write and the
    // verification report it creates are where the program looks. The two images are encoded over
    // the same raw backup and differ only in the RX frequency at index 19, the channel the
    // expected output names A4.
    DiffCommandTest() : fleet(bench.backups()) {
        before = fleet.read(RadioModel::zp5k, "5K0000001");
        fleet.write(before);
        report = fleet.verify(before);
        auto channels = RCDCodec::channels(RCDDocument(before.rawData, RadioModel::zp5k));
        channels[19].rxMHz = 461.45;
        // The first image is saved before the frequency changes again, so each file holds one
        // value.
        first = saveImage("ZP5K-first.norixraw", channels);
        channels[19].rxMHz = 462.5625;
        second = saveImage("ZP5K-second.norixraw", channels);
    }

    fs::path saveImage(const std::string& name, const std::vector<Channel>& channels) {
        const fs::path path = bench.scratch() / name;
        // Encoding over `before.rawData` keeps the backup's configuration bytes, which is why the
        // expected summary reports 0 configuration regions.
        writeRecordFile(path, RCDCodec::encodeRawRadioImage(before.rawData, channels));
        return path;
    }

    CliBench bench;
    test_support::FleetFolder fleet;
    NorixLiveReadResult before;
    fs::path report;
    fs::path first;
    fs::path second;
};

TEST_F(DiffCommandTest, OneChangedFrequency) {
    ASSERT_EQ(bench.run({"diff", first.string(), second.string()}), 0) << bench.err();
    // The expected text has a From/To header, one line per changed field with old and new values,
    // and a summary counting 1 of the 32 channels.
    EXPECT_EQ(bench.out(), "From: " + first.string() + "\nTo:   " + second.string() +
                               "\nA4 CH A4  RX MHz  461.45 \u2192 462.5625\n"
                               "1 of 32 channels differ, 0 configuration regions\n");
    EXPECT_EQ(bench.err(), "");

    // Comparing a file with itself still exits 0, with `identical` true and both arrays empty.
    ASSERT_EQ(bench.run({"diff", first.string(), first.string(), "--json"}), 0);
    const auto identical = bench.jsonLines().at(0);
    EXPECT_EQ(identical["identical"], true);
    EXPECT_EQ(identical["changes"], nlohmann::json::array());
    EXPECT_EQ(identical["configuration_regions"], nlohmann::json::array());
}

TEST_F(DiffCommandTest, WhatAWriteChanged) {
    // Given one file, a program report, diff compares the backup read before the write with the
    // write's target image, and lists configuration regions by hex address.
    ASSERT_EQ(bench.run({"diff", report.string()}), 0) << bench.err();
    EXPECT_THAT(bench.out(), HasSubstr("From: " + before.backupURL.string() + "\n"));
    EXPECT_THAT(bench.out(), HasSubstr("-target.norixraw\n"));
    EXPECT_THAT(bench.out(), HasSubstr("\nConfiguration 0x"));
    // A regex is used because the counts depend on the sample image; the clause about records in
    // another place is optional.
    EXPECT_THAT(bench.out(),
                testing::MatchesRegex("(.|\n)*\n[0-9]+ of 32 channels differ, [0-9]+ configuration "
                                      "regions(, [0-9]+ records in another place)?\n"));

    ASSERT_EQ(bench.run({"diff", report.string(), "--json"}), 0);
    const auto object = bench.jsonLines().at(0);
    EXPECT_EQ(object["report"], report.string());
    EXPECT_EQ(object["from"], before.backupURL.string());
    EXPECT_EQ(object["identical"], false);
    const auto change = object["changes"].at(0);
    // Every field of a change is a string, frequencies included.
    for (const char* key : {"slot", "name", "field", "old", "new"}) {
        EXPECT_TRUE(change[key].is_string()) << key;
    }
    EXPECT_TRUE(object["configuration_regions"].at(0)["bytes"].is_number_integer());
}

/// A restore's report shows what the restore changed: the radio as read before it, against the
/// backup it wrote back.
TEST_F(DiffCommandTest, WhatARestoreChanged) {
    // The second read is the radio as it stands before the restore, and the restore writes back
    // the first backup.
    const auto restored = fleet.read(RadioModel::zp5k, "5K0000001");
    fleet.restore(restored, before);
    const fs::path restoreReport = fleet.verifyRestore(restored, before);
    ASSERT_EQ(bench.run({"diff", restoreReport.string(), "--json"}), 0) << bench.err();
    const auto object = bench.jsonLines().at(0);
    EXPECT_EQ(object["report"], restoreReport.string());
    // The report's `from` is the read taken before the restore, not the backup that was restored.
    EXPECT_EQ(object["from"], restored.backupURL.string());
    EXPECT_THAT(object["to"].get<std::string>(), HasSubstr("-Restore-"));
}

TEST_F(DiffCommandTest, FilesAndRequestsItRefuses) {
    const auto zp5ki = fleet.read(RadioModel::zp5ki, "Ki0000001");
    // This path is inside scratch and is never created.
    const std::string missing = (bench.scratch() / "ZP5K-none.norixraw").string();
    const fs::path plan = bench.scratch() / "plan.csv";
    // The plan's single data row, "1,x", is the row the expected error calls CSV row 2.
    writeFileAtomically(plan, "channel,name\n1,x\n");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    };
    // Open failures exit 7 and name the path in brackets; an invalid CSV exits 8. Usage errors
    // exit 2: models that differ, one file that is neither a report nor a record, and three files.
    const Case cases[] = {
        {{"diff", first.string(), missing},
         7,
         "cannot open file: No such file or directory [" + missing + "]"},
        {{"diff", first.string(), plan.string()}, 8, "CSV row 2 is not valid."},
        {{"diff", before.manifestURL.string(), zp5ki.manifestURL.string()},
         2,
         before.manifestURL.string() + " is of a ZP5K and " + zp5ki.manifestURL.string() +
             " of a ZP5Ki: radios of different models cannot be compared."},
        {{"diff", first.string()},
         2,
         "diff with one FILE shows what a write changed: give a program report "
         "(…-verified.json) or a pending-verification record (…-pending.json), or give two "
         "files to compare."},
        {{"diff", first.string(), second.string(), first.string()},
         2,
         "diff compares two files, not 3."},
    };
    for (const Case& c : cases) {
        // The second argument is streamed to tell which case failed; standard output must stay
        // empty, with the error only on standard error.
        EXPECT_EQ(bench.run(c.arguments), c.status) << c.arguments[1];
        EXPECT_EQ(bench.err(), c.error + "\n");
        EXPECT_EQ(bench.out(), "");
    }
}

}  // namespace
}  // namespace ferrolink::cli::test
