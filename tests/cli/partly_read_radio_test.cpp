// diff and sheet of a restore whose before-backup is a radio that a write stopped part-way: the
// channels both sides hold are compared, the slots the radio no longer held are named.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "cli_bench.hpp"
#include "formats/file_reading.hpp"
#include "formats/rcd_codec.hpp"
#include "records/radio_diff.hpp"
#include "records/write_record.hpp"
#include "support/command_output.hpp"
#include "support/fleet_folder.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const std::string usb0 = "/dev/ttyUSB0";

/// The restore report in the bench's backup folder.
fs::path restoreReport(const CliBench& bench) {
    for (const std::string& file : bench.backupFiles()) {
        if (file.find("-Restore-") != std::string::npos && file.ends_with("-verified.json")) {
            return bench.backups() / file;
        }
    }
    ADD_FAILURE() << "no restore report";
    return {};
}

/// A program write that loses power after 200 blocks, then the restore of the backup it took,
/// confirmed and verified at the terminal: the simulated radio as a technician meets it.
fs::path restoreAfterACutWrite(CliBench& bench) {
    auto& cable = bench.attach(usb0, RadioModel::zp5k);
    cable.radio().faults().powerLossAfterBlock = 200;
    EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 5);
    const std::string backup =
        std::regex_replace(bench.err(), std::regex("[\\s\\S]*restore '([^']+)'[\\s\\S]*"), "$1");
    cable.radio().faults().powerLossAfterBlock.reset();
    cable.radio().powerCycle();
    bench.setInput("y\n\n", true);
    bench.onEnter([&] { cable.radio().powerCycle(); });
    EXPECT_EQ(bench.run({"restore", backup, "-p", usb0}), 0) << bench.err();
    return restoreReport(bench);
}

/// A restore whose before-backup holds not one recognisable channel record.
fs::path restoreOfARadioWithoutRecords(CliBench& bench) {
    test_support::FleetFolder fleet(bench.backups());
    const auto backup = fleet.read(RadioModel::zp5k, "5K0000001");
    Bytes image = backup.rawData;
    for (const auto& [key, record] : RCDCodec::scanRecords(image)) {
        image[static_cast<std::size_t>(record.nameOffset)] = 0xFF;
    }
    const auto before = fleet.readHolding(RadioModel::zp5k, "5K0000001", image);
    fleet.restore(before, backup);
    return fleet.verifyRestore(before, backup);
}

/// The slots whose channel record the image at `image` does not hold.
std::vector<std::string> slotsWithoutRecord(const fs::path& image) {
    const auto records = RCDCodec::scanRecords(readFileBytes(image, radioImageSize));
    std::vector<std::string> slots;
    for (std::int64_t id = 1; id <= 32; ++id) {
        if (!records.contains(slotKey(id))) {
            slots.push_back(slotKey(id));
        }
    }
    return slots;
}

std::string singleSpaced(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

TEST(PartlyReadRadioTest, DiffAndSheetOfTheRestore) {
    struct Case {
        const char* name;
        std::function<fs::path(CliBench&)> restore;
        std::string summary;
    };
    const Case cases[] = {
        {"a write cut at block 200", restoreAfterACutWrite,
         "[0-9]+ of [0-9]+ channels compared differ, [0-9]+ configuration regions.*"},
        {"no channel record at all", restoreOfARadioWithoutRecords,
         "No channel was read on both sides, [0-9]+ configuration regions.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliBench bench;
        const fs::path report = c.restore(bench);
        const fs::path from = records::readWriteRecord(report).beforeBackup;
        const auto missing = slotsWithoutRecord(from);
        ASSERT_FALSE(missing.empty());
        const std::string slots = records::slotsText(missing);

        ASSERT_EQ(bench.run({"diff", report.string()}), 0) << bench.err();
        const std::string text = bench.out();
        EXPECT_THAT(text, HasSubstr("\nTo:   " + records::readWriteRecord(report).target.string() +
                                    "\nNo channel record in From, not compared: " + slots + "\n"));
        const std::string summary = text.substr(text.rfind('\n', text.size() - 2) + 1);
        EXPECT_TRUE(std::regex_match(summary, std::regex(c.summary + "\n"))) << summary;

        ASSERT_EQ(bench.run({"diff", report.string(), "--json"}), 0) << bench.err();
        const auto object = bench.jsonLines().at(0);
        EXPECT_EQ(object["unreadable_slots"]["from"], missing);
        EXPECT_EQ(object["unreadable_slots"]["to"], nlohmann::json::array());
        EXPECT_EQ(object["identical"], false);

        const fs::path pdf = bench.scratch() / "restore sheet.pdf";
        ASSERT_EQ(bench.run({"sheet", report.string(), "-o", pdf.string()}), 0) << bench.err();
        const std::string sheet =
            singleSpaced(test_support::outputOf("pdftotext " + test_support::quoted(pdf) + " -"));
        EXPECT_THAT(sheet, HasSubstr("No channel record in the backup before the write, not "
                                     "compared: " +
                                     slots + "."));
        EXPECT_THAT(sheet, HasSubstr(from.filename().string()));
    }
}

}  // namespace
}  // namespace ferrolink::cli::test
