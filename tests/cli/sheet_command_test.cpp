// sheet: the radio sheets of verified writes as one PDF, read back as text the way a customer's
// viewer or a search finds it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "cli_bench.hpp"
#include "formats/rcd_codec.hpp"
#include "model/frequency_text.hpp"
#include "records/file_digest.hpp"
#include "records/write_record.hpp"
#include "support/command_output.hpp"
#include "support/fleet_folder.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using test_support::outputOf;
using test_support::quoted;
using testing::HasSubstr;

// Each test gets its own bench and a fleet folder that saves into the bench's backup folder, so
// the sheet command finds the reports where the fleet put them.
class SheetCommandTest : public testing::Test {
protected:
    // fleet is built from bench.backups(), which works only because bench is declared before
    // fleet: members are initialised in declaration order, not in the order of this list.
    SheetCommandTest() : fleet(bench.backups()) {}

    /// A radio read, written and verified; returns its report.
    fs::path verifiedRadio(RadioModel model, const std::string& serial) {
        // The same read is handed to write and then to verify, in that order, and only verify's
        // report path is returned.
        const auto before = fleet.read(model, serial);
        fleet.write(before);
        return fleet.verify(before);
    }

    CliBench bench;
    test_support::FleetFolder fleet;
};

TEST_F(SheetCommandTest, EveryRadioOfTheFleetWithItsChannelsAndDigests) {
    const fs::path reports[] = {verifiedRadio(RadioModel::zp5k, "5K0000001"),
                                verifiedRadio(RadioModel::zp5ki, "Ki0000002")};
    // The space in the file name checks that the path stays one argument: every shell command
    // below passes it through quoted().
    const fs::path pdf = bench.scratch() / "fleet sheet.pdf";
    // With no PDF, none of the reads below can mean anything, so this stops the test; the
    // command's stderr is shown on failure.
    ASSERT_EQ(bench.run({"sheet", reports[0].string(), reports[1].string(), "-o", pdf.string()}), 0)
        << bench.err();
    EXPECT_EQ(bench.out(), "Saved the radio sheets of 2 radios as " + pdf.string() + ".\n");

    // -layout keeps each row of the channel table on one line, which the regex below relies on;
    // the trailing "-" sends the text to standard output.
    const std::string text = outputOf("pdftotext -layout " + quoted(pdf) + " -");
    ASSERT_THAT(text, HasSubstr("Radio sheet"));
    EXPECT_THAT(text, HasSubstr("Ferrolink 2.6.0"));
    for (const fs::path& report : reports) {
        const records::WriteRecord record = records::readWriteRecord(report);
        EXPECT_THAT(text, HasSubstr(record.identity));
        // Each of the three files of a verified write must appear by its bare file name and by its
        // SHA-256, computed here from the file itself.
        for (const fs::path& file : {record.beforeBackup, record.target, *record.afterBackup}) {
            EXPECT_THAT(text, HasSubstr(file.filename().string()));
            EXPECT_THAT(text, HasSubstr("SHA-256 " + records::sha256OfFile(file)));
        }
        // The expected channels are decoded from the fleet's target image for the model, not taken
        // from the PDF.
        const Bytes target = test_support::FleetFolder::target(record.model);
        for (const Channel& channel : RCDCodec::channels(RCDDocument(target, record.model))) {
            // One line of the channel table per channel: slot, name, RX and TX MHz, mode, tones.
            const std::regex line("\n *" + channel.rcdKey() + " +" + channel.name + " +" +
                                  typedMHzText(channel.rxMHz) + " +" + typedMHzText(channel.txMHz) +
                                  " +" + std::string(rawValue(channel.mode)) + " +" +
                                  channel.rxTone + " +" + channel.txTone + " +High +yes\n");
            EXPECT_TRUE(std::regex_search(text, line)) << channel.rcdKey();
        }
    }

    // Each radio starts on a page of its own.
    const std::string firstPage = outputOf("pdftotext -f 1 -l 1 " + quoted(pdf) + " -");
    // Only page 1 is extracted: the first radio's serial must be there and the second's must not,
    // so the second radio begins on a later page.
    EXPECT_THAT(firstPage, HasSubstr("5K0000001"));
    EXPECT_THAT(firstPage, testing::Not(HasSubstr("Ki0000002")));

    // Every font is embedded.
    const std::string fonts = outputOf("pdffonts " + quoted(pdf));
    // Matches each font row of the pdffonts table: the three yes/no columns are emb, sub and uni,
    // then the object and generation numbers, so group 1 says whether the font is embedded.
    const std::regex font(R"(\n[^\n]*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+)");
    int fontCount = 0;
    for (auto it = std::sregex_iterator(fonts.begin(), fonts.end(), font);
         it != std::sregex_iterator(); ++it) {
        EXPECT_EQ((*it)[1], "yes") << (*it)[0];
        ++fontCount;
    }
    // Without this, output with no font rows would pass the loop above vacuously.
    EXPECT_GT(fontCount, 0) << fonts;
}

TEST_F(SheetCommandTest, AVerifiedRestoreHasItsSheet) {
    // Two reads of the same radio: backup is the image restored, before is the state the restore
    // starts from.
    const auto backup = fleet.read(RadioModel::zp5k, "5K0000001");
    const auto before = fleet.read(RadioModel::zp5k, "5K0000001");
    fleet.restore(before, backup);
    const fs::path report = fleet.verifyRestore(before, backup);
    const fs::path pdf = bench.scratch() / "restore sheet.pdf";
    ASSERT_EQ(bench.run({"sheet", report.string(), "-o", pdf.string()}), 0) << bench.err();
    const std::string text = outputOf("pdftotext -layout " + quoted(pdf) + " -");
    EXPECT_THAT(text, HasSubstr(records::readWriteRecord(report).target.filename().string()));
    // The restored content is the backup file, so its digest is the one the sheet must show.
    EXPECT_THAT(text, HasSubstr("SHA-256 " + records::sha256OfFile(backup.backupURL)));
}

TEST_F(SheetCommandTest, RefusesWhatIsNotAVerifiedWrite) {
    const auto before = fleet.read(RadioModel::zp5k, "5K0000001");
    const fs::path pending = fleet.write(before);
    const fs::path pdf = bench.scratch() / "sheet.pdf";
    // A write still awaiting verification is refused with status 8 and a message naming it; the
    // read's manifest is refused with the same status.
    EXPECT_EQ(bench.run({"sheet", pending.string(), "-o", pdf.string()}), 8);
    EXPECT_EQ(bench.err(), pending.string() +
                               ": a write awaiting its verification; a radio sheet is made from "
                               "the program report of a verified write.\n");
    EXPECT_EQ(bench.run({"sheet", before.manifestURL.string(), "-o", pdf.string()}), 8);
    // Neither refusal may leave a PDF behind.
    EXPECT_FALSE(fs::exists(pdf));
    // Without -o the run ends with status 2, apart from the refusals.
    EXPECT_EQ(bench.run({"sheet", pending.string()}), 2);
}

}  // namespace
}  // namespace ferrolink::cli::test
