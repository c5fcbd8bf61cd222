// program: read, write, power cycle at a terminal, verify and report; without a terminal it stops
// after the write and verify completes the pass later.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli_bench.hpp"
#include "formats/file_reading.hpp"
#include "link/frames.hpp"
#include "support/file_contents.hpp"
#include "support/printers.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Runs the program subcommand end to end against simulated radios attached to a CliBench, together
// with the verify subcommand that finishes a pass later. At a terminal the run reads and backs up
// the radio, writes 630 blocks, then asks for a power cycle and waits for Enter. After that it
// reads back, verifies and writes a report; the onEnter hook power-cycles the simulated radio at
// that moment. Without terminal input the run stops after the write, leaves a pending record and
// names the verify command that completes the pass from it. Fault settings on the simulated radio
// drive the failure paths, each checked by its exit status, its messages and the files left in the
// backup folder.
const std::string usb0 = "/dev/ttyUSB0";
const std::string usb1 = "/dev/ttyUSB1";

// Parses a JSON file that a run wrote, passing readFileText a size limit of 1 << 20, that is
// 1,048,576 bytes.
nlohmann::json fileJSON(const fs::path& path) {
    return nlohmann::json::parse(readFileText(path, 1 << 20));
}

// Gives a model's raw value, such as ZP5K, which serves both as the -m argument and inside the
// expected messages and file names.
std::string name(RadioModel model) {
    return std::string(rawValue(model));
}

/// The names of the files a JSON outcome names, relative to `folder`.
std::vector<std::string> namedFiles(const nlohmann::json& outcome, const fs::path& folder) {
    std::vector<std::string> files;
    // Keys are looked up in this fixed order and missing ones are skipped, so the result lists
    // only the files an outcome names; a programmed outcome names backup, manifest and
    // pending_record, which gives three.
    for (const char* key : {"backup", "manifest", "pending_record", "after_backup", "report"}) {
        if (outcome.contains(key)) {
            // In a multi-cable run, the relative path starts with the cable's folder, for example
            // ttyUSB1/…, which the two-cable test relies on.
            files.push_back(fs::path(outcome[key].get<std::string>()).lexically_relative(folder));
        }
    }
    return files;
}

class ProgramCommandTest : public testing::TestWithParam<RadioModel> {};

// The name generator turns each parameter into its raw value, so each instance is named after its
// model.
INSTANTIATE_TEST_SUITE_P(Models, ProgramCommandTest,
                         testing::Values(RadioModel::zp5k, RadioModel::zp5ki),
                         [](const auto& info) { return std::string(rawValue(info.param)); });

TEST_P(ProgramCommandTest, AtATerminalPowerCycleThenVerifyAndReport) {
    CliBench bench;
    auto& cable = bench.attach(usb0, GetParam());
    // Supplies a single Enter as terminal input; when the run reads it, onEnter power-cycles the
    // simulated radio before verification reads it back.
    bench.setInput("\n", true);
    bench.onEnter([&] { cable.radio().powerCycle(); });
    ASSERT_EQ(
        bench.run({"program", "-m", name(GetParam()), "-p", usb0, "--channel-announce", "on"}), 0)
        << bench.err();

    // The power-cycle prompt goes to stderr, so stdout holds only the outcome.
    EXPECT_THAT(bench.err(), HasSubstr("Power-cycle the radio on /dev/ttyUSB0 with its cable "
                                       "attached, then press Enter to verify it.\n"));
    const std::string out = bench.out();
    // Stdout opens with the write outcome and the backup path, whose file name starts with the
    // model and a dash before its stamp.
    EXPECT_THAT(out, StartsWith(usb0 + ": " + name(GetParam()) +
                                " programmed: all 630 blocks acknowledged.\n"
                                "  Backup before the write: " +
                                bench.backups().string() + "/" + name(GetParam()) + "-"));
    EXPECT_THAT(out, HasSubstr(usb0 + ": " + name(GetParam()) +
                               " programming verified.\n  Programmed 630 blocks; channels, zones, "
                               "selector mapping, and full readable configuration passed "
                               "power-cycle read-back.\n  Backup before the write: "));
    // Backup, pending record and target, read-back backup, report and its target copy.
    const auto files = bench.backupFiles();
    ASSERT_EQ(files.size(), 8u);
    // The report is the one file whose name ends in -verified.json, and the output ends by naming
    // its full path.
    const auto report = std::find_if(files.begin(), files.end(), [](const std::string& file) {
        return file.ends_with("-verified.json");
    });
    ASSERT_NE(report, files.end());
    EXPECT_THAT(out, EndsWith("  Report: " + (bench.backups() / *report).string() + "\n"));
    const auto json = fileJSON(bench.backups() / *report);
    EXPECT_EQ(json["verification_result"], "passed");
    EXPECT_EQ(json["write_blocks_acknowledged"], 630);
}

TEST_P(ProgramCommandTest, WithoutATerminalStopsAfterTheWriteAndVerifiesLater) {
    CliBench bench;
    auto& cable = bench.attach(usb0, GetParam());
    // With no setInput there is no terminal, so the run ends after the write with status 0 and a
    // result of programmed.
    ASSERT_EQ(bench.run({"program", "-m", name(GetParam()), "-p", usb0, "--json"}), 0)
        << bench.err();
    auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json programmed = lines[0];
    EXPECT_EQ(programmed["result"], "programmed");
    EXPECT_EQ(programmed["write_blocks_acknowledged"], 630);
    const std::string record = programmed["pending_record"];
    // The verify command quotes the record path in single quotes and repeats the port given to
    // program.
    EXPECT_EQ(programmed["verify_command"], "ferrolink-cli verify '" + record + "' --port " + usb0);
    EXPECT_EQ(bench.backupFiles().size(), 4u);  // backup, manifest, record, target copy
    EXPECT_EQ(namedFiles(programmed, bench.backups()).size(), 3u);
    // All 630 writes are stored on the radio, but nothing has been read back yet.
    EXPECT_EQ(cable.radio().storedWrites(), 630u);

    // The test acts as the user here, power-cycling the radio before verify runs.
    cable.radio().powerCycle();
    ASSERT_EQ(bench.run({"verify", record, "--port", usb0, "--json"}), 0) << bench.err();
    lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["result"], "verified");
    // The verify outcome carries over the programmed run's record and pre-write backup, and it has
    // no verify_command.
    EXPECT_EQ(lines[0]["pending_record"], record);
    EXPECT_EQ(lines[0]["backup"], programmed["backup"]);
    EXPECT_EQ(lines[0]["verified_channels"], 32);
    EXPECT_FALSE(lines[0].contains("verify_command"));
    const fs::path report = lines[0]["report"].get<std::string>();
    // The report is written in the record's folder and links the programmed run's backup as
    // before_backup and the read-back backup as after_backup.
    EXPECT_EQ(report.parent_path(), fs::path(record).parent_path());
    const auto json = fileJSON(report);
    EXPECT_EQ(json["before_backup"], programmed["backup"]);
    EXPECT_EQ(json["after_backup"], lines[0]["after_backup"]);
    // After verify the folder holds eight files, as many as a pass completed at a terminal.
    EXPECT_EQ(bench.backupFiles().size(), 8u);
}

TEST(ProgramCommandTest, TextWithoutATerminalNamesTheVerifyCommand) {
    CliBench bench;
    bench.attach(usb0, RadioModel::zp5k);
    ASSERT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 0) << bench.err();
    const auto files = bench.backupFiles();
    const auto record = std::find_if(files.begin(), files.end(), [](const std::string& file) {
        return file.ends_with("-pending.json");
    });
    ASSERT_NE(record, files.end());
    const std::string path = (bench.backups() / *record).string();
    // The record's name ends in -pending.json, which is thirteen characters, so
    // ZP5K-<stamp>-pending.json gives the backup ZP5K-<stamp>.norixraw.
    const std::string backup = path.substr(0, path.size() - 13) + ".norixraw";
    EXPECT_EQ(bench.out(),
              "/dev/ttyUSB0: ZP5K programmed: all 630 blocks acknowledged.\n"
              "  Backup before the write: " +
                  backup + "\n  Pending verification: " + path +
                  "\n  Power-cycle the radio with its cable attached, then verify "
                  "it with:\n  ferrolink-cli verify '" +
                  path + "' --port /dev/ttyUSB0\n");
    // Without a terminal there is no prompt, so stderr stays empty and all the guidance goes to
    // stdout.
    EXPECT_EQ(bench.err(), "");
}

TEST(ProgramCommandTest, NoPowerCycleConfirmedAtTheTerminal) {
    CliBench bench;
    bench.attach(usb0, RadioModel::zp5k);
    bench.setInput("", true);  // end of input instead of Enter
    // End of input still gives status 0: stderr points to a later verify, and the same four files
    // as an unverified write remain.
    ASSERT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 0) << bench.err();
    EXPECT_THAT(bench.err(), HasSubstr("No power cycle was confirmed. Verify later with:\n"
                                       "  ferrolink-cli verify '"));
    EXPECT_EQ(bench.backupFiles().size(), 4u);
}

TEST(ProgramCommandTest, AMismatchAfterThePowerCycleKeepsTheWriteVerifiable) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5k);
    // Ten blocks of settings that the radio acknowledges but does not keep.
    cable.radio().faults().nonStickyRanges = {{894, 2894}};
    bench.setInput("\n", true);
    bench.onEnter([&] { cable.radio().powerCycle(); });
    // Status 6 marks a write that completed but failed verification.
    EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 6);

    const std::string err = bench.err();
    EXPECT_THAT(err, HasSubstr("/dev/ttyUSB0: ZP5K verification did not complete.\n"
                               "  The write completed, but live read-back did not match the "
                               "requested channel plan:\n"
                               "  Configuration mismatch at 0x0037E-"));
    EXPECT_THAT(err, HasSubstr("  Pending write still needs verification. Power-cycle the radio "
                               "again, then run:\n  ferrolink-cli verify '"));
    const auto files = bench.backupFiles();
    EXPECT_EQ(files.size(), 6u);  // no report
    EXPECT_EQ(
        std::count_if(files.begin(), files.end(),
                      [](const std::string& file) { return file.ends_with("-pending.json"); }),
        1);

    // The record verifies again later, with the same result while the radio still differs.
    const std::string record =
        (bench.backups() / *std::find_if(files.begin(), files.end(), [](const std::string& file) {
             return file.ends_with("-pending.json");
         })).string();
    // The virtual clock moves on five seconds before the second verify, which still fails with
    // status 6 at the same address.
    cable.clock().advance(std::chrono::seconds(5));
    EXPECT_EQ(bench.run({"verify", record, "-p", usb0}), 6);
    EXPECT_THAT(bench.err(), HasSubstr("Configuration mismatch at 0x0037E-"));
}

TEST(ProgramCommandTest, AWrongRadioIsNeverWritten) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5ki);
    // The radio identifies as a ZP5Ki while ZP5K was asked for: status 4, no memory write command
    // reaches the radio, and no backup is kept.
    EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 4);
    EXPECT_THAT(bench.err(), StartsWith("/dev/ttyUSB0: ZP5K read stopped safely. No write was "
                                        "attempted.\n  The connected radio did not identify as a "
                                        "ZP5K ("));
    EXPECT_EQ(cable.radio().countReceived(NorixSerialReader::Command::memoryWrite), 0u);
    EXPECT_TRUE(bench.backupFiles().empty());
}

TEST(ProgramCommandTest, AStoppedWriteKeepsTheBackupAndSavesNoRecord) {
    CliBench bench;
    bench.attach(usb0, RadioModel::zp5k).radio().faults().powerLossAfterBlock = 100;
    bench.setInput("\n", true);
    // Power is lost after block 100, giving status 5; although Enter is available, no power cycle
    // is asked for.
    EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 5);
    EXPECT_THAT(bench.err(), StartsWith("/dev/ttyUSB0: Company programming stopped.\n"
                                        "  Programming stopped at address 0x"));
    EXPECT_THAT(bench.err(), Not(HasSubstr("Power-cycle")));
    const auto files = bench.backupFiles();
    // Only the pre-write backup and its manifest remain, with the .json listed first; no pending
    // record is saved.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_THAT(files[0], EndsWith(".json"));
    EXPECT_THAT(files[1], EndsWith(".norixraw"));
    // The failure names the backup to restore the radio from, and the command that does it.
    EXPECT_THAT(bench.err(),
                EndsWith("restore from the automatic backup if needed.\n"
                         "  Backup before the write: " +
                         (bench.backups() / files[1]).string() +
                         "\n  Restore it with: ferrolink-cli restore '" +
                         (bench.backups() / files[1]).string() + "' --port /dev/ttyUSB0\n"));
}

TEST(ProgramCommandTest, TwoCablesOneStoppingTheOtherVerified) {
    CliBench bench;
    auto& failing = bench.attach(usb0, RadioModel::zp5k);
    // The first radio loses power after block 300; the second gets seed 7 and runs normally.
    failing.radio().faults().powerLossAfterBlock = 300;
    auto& good = bench.attach(usb1, RadioModel::zp5k, {.seed = 7});
    bench.setInput("\n", true);
    bench.onEnter([&] {
        failing.radio().powerCycle();
        good.radio().powerCycle();
    });
    // The overall status is 5, taken from the failing cable, even though the other cable verifies.
    EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0, "-p", usb1, "--json"}), 5);

    // Only the radio that was written is asked for.
    EXPECT_THAT(bench.err(), HasSubstr("Power-cycle the radio on /dev/ttyUSB1 with its cable"));
    // The JSON outcomes come in the order of the -p options.
    const auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["port"], usb0);
    EXPECT_EQ(lines[0]["result"], "failed");
    EXPECT_EQ(lines[0]["failed_step"], "write");
    EXPECT_EQ(lines[0]["exit_code"], 5);
    EXPECT_EQ(lines[1]["port"], usb1);
    EXPECT_EQ(lines[1]["result"], "verified");

    std::vector<std::string> usb0Files;
    std::vector<std::string> usb1Files;
    // Files are split by cable folder; anything outside ttyUSB0/ counts for ttyUSB1.
    for (const std::string& file : bench.backupFiles()) {
        (file.starts_with("ttyUSB0/") ? usb0Files : usb1Files).push_back(file);
    }
    // The stopped cable keeps its two pre-write files, while the verified one has all eight.
    EXPECT_EQ(usb0Files.size(), 2u);
    EXPECT_EQ(usb1Files.size(), 8u);
    for (const std::string& file : namedFiles(lines[1], bench.backups())) {
        EXPECT_THAT(file, StartsWith("ttyUSB1/"));
    }
    // The verified radio's pre-write backup holds 130000 bytes.
    EXPECT_EQ(test_support::contentsOf(lines[1]["backup"].get<std::string>()).size(), 130000u);
    EXPECT_EQ(fileJSON(lines[1]["report"].get<std::string>())["verification_result"], "passed");
}

}  // namespace
}  // namespace ferrolink::cli::test
