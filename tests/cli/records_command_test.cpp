// records: the fleet's ledger in a terminal, as CSV and as JSON, and its exit statuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_bench.hpp"
#include "formats/csv_codec.hpp"
#include "formats/file_reading.hpp"
#include "sim/radio_frames.hpp"
#include "support/fleet_folder.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using test_support::FleetFolder;
using testing::HasSubstr;

/// A verified ZP5K, a ZP5Ki written and not verified, and a ZP5K read twice, in the backup
/// folder; the clock starts at 2026-12-03 22:05 UTC, the tests' time zone.
class RecordsCommandTest : public testing::Test {
protected:
    RecordsCommandTest() {
        // The times in the expected table show each record stamped one minute after the one before
        // it. The verify adds a read at 22:08 and its verification at 22:09, after the write at
        // 22:07. The ZP5Ki is read at 22:10 and written at 22:11, and the twice-read ZP5K last
        // reads at 22:13.
        FleetFolder fleet(bench.backups());
        const auto verified = fleet.read(RadioModel::zp5k, "5K2604117");
        fleet.write(verified);
        fleet.verify(verified);
        const auto written = fleet.read(RadioModel::zp5ki, "KI2609358");
        fleet.write(written);
        fleet.read(RadioModel::zp5k, "5K2604120");
        fleet.read(RadioModel::zp5k, "5K2604120");
        // This is the image of the verified radio, the one file that the flipped-byte test
        // damages.
        firstImage = verified.backupURL;
    }

    // Each test gets a fresh bench, and the fixture's FleetFolder fills that bench's backup
    // folder, which is the folder the records command lists.
    CliBench bench;
    fs::path firstImage;
};

TEST_F(RecordsCommandTest, ATableThatFitsEightyColumns) {
    // With no options the output is a plain table on stdout, and the exit status is 0.
    ASSERT_EQ(bench.run({"records"}), 0) << bench.err();
    // Rows are sorted by serial, so 5K2604117, then 5K2604120, then KI2609358. The report name
    // goes on its own indented line because it would push the row past 80 columns. A radio only
    // read has an empty LAST WRITE and shows "read only" under VERIFIED. The summary wraps at 80
    // columns before "damaged files".
    EXPECT_EQ(bench.out(),
              "SERIAL     MODEL  FIRMWARE  LAST READ         LAST WRITE        VERIFIED\n"
              "5K2604117  ZP5K   V2.14.07  2026-12-03 22:08  2026-12-03 22:07  2026-12-03 22:09\n"
              "           report ZP5K-Program-20261203-220900-verified.json\n"
              "5K2604120  ZP5K   V2.14.07  2026-12-03 22:13                    read only\n"
              "KI2609358  ZP5Ki  V3.02.11  2026-12-03 22:10  2026-12-03 22:11  not verified\n"
              "\n"
              "3 radios: 1 verified, 1 written and not verified (KI2609358), 1 read only; 0\n"
              "damaged files\n");
    // In table mode the summary is part of stdout. Nothing goes to stderr, unlike the CSV mode,
    // which puts its summary on stderr.
    EXPECT_EQ(bench.err(), "");
}

/// A firmware piece longer than "V2.14.07" closes the columns up rather than pass 80 columns.
TEST_F(RecordsCommandTest, LongerFieldsStillFitEightyColumns) {
    // This clock starts an hour after the fixture's, so this radio's read is stamped 23:06 and its
    // row cannot be confused with the fixture's rows.
    FleetFolder fleet(bench.backups(), sim::VirtualClock::defaultStart() + std::chrono::hours(1));
    using sim::RadioFrames::ascii;
    // The identity frame is built by hand so that the firmware is "FW02.06.01", two characters
    // longer than "V2.14.07", and the serial is "SNA12345".
    fleet.write(fleet.read(RadioModel::zp5k,
                           sim::RadioFrames::identityFrame({ascii("ZP5K"), ascii("FW02.06.01"),
                                                            ascii("SNA12345"), ascii("UHF1")})));
    ASSERT_EQ(bench.run({"records"}), 0) << bench.err();
    std::istringstream lines(bench.out());
    // Every line is checked, including the wrapped summary and any report lines under the rows.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    // The gaps between columns drop from two spaces to one. SNA12345 is padded to the 9-character
    // serial width plus one space. ZP5K is padded to the 5 characters of "ZP5Ki" plus one space.
    // The firmware is followed by a single space.
    EXPECT_THAT(bench.out(), HasSubstr("\nSNA12345  ZP5K  FW02.06.01 2026-12-03 23:06 "));
}

TEST_F(RecordsCommandTest, AWideTerminalKeepsTheReportInTheRow) {
    // The table's width comes from the error stream's terminal. At 130 columns the report name
    // fits after the verified time on the same row instead of going on its own line.
    bench.setErrorTerminal(130);
    ASSERT_EQ(bench.run({"records"}), 0);
    EXPECT_THAT(bench.out(),
                HasSubstr("  2026-12-03 22:09  ZP5K-Program-20261203-220900-verified.json\n"));
}

TEST_F(RecordsCommandTest, ACSVFileWithOneRowPerRadio) {
    ASSERT_EQ(bench.run({"records", "--csv"}), 0) << bench.err();
    const std::string csv = bench.out();
    std::vector<std::vector<std::string>> rows;
    // The output is split at each CRLF. The loop ends only when `at` lands exactly on the end of
    // the text, so the last line must end in CRLF as well.
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends in CRLF";
        rows.push_back(CSVCodec::parseRow(std::string_view(csv).substr(at, end - at)));
        at = end + 2;
    }
    // One header row plus one row for each of the three radios.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_THAT(rows[0],
                testing::ElementsAre("serial", "model", "firmware", "last_read", "last_write",
                                     "verification", "verified_at", "report", "radio_identity",
                                     "last_write_kind", "restored_backup"));
    // Unlike the table, the CSV report column holds the full path of the report. An empty
    // restored_backup and the kind "program" mark an ordinary write.
    EXPECT_THAT(rows[1],
                testing::ElementsAre(
                    "5K2604117", "ZP5K", "V2.14.07", "2026-12-03 22:08:00", "2026-12-03 22:07:00",
                    "verified", "2026-12-03 22:09:00",
                    (bench.backups() / "ZP5K-Program-20261203-220900-verified.json").string(),
                    FleetFolder::identity(RadioModel::zp5k, "5K2604117"), "program", ""));
    // rows[3] is KI2609358, the last in serial order. Column 5 is its verification, and column 6,
    // the verified_at, is empty because it has no report.
    EXPECT_EQ(rows[3][5], "not verified");
    EXPECT_EQ(rows[3][6], "");
    // The summary goes beside the file, not into it.
    EXPECT_THAT(bench.err(), HasSubstr("3 radios: 1 verified"));
}

/// What the records of one radio leave for its row: the backup its last write restored and the
/// report that verified that write, each empty where there is none.
struct LastWrite {
    // This is empty unless the radio's last write was a restore and the record still names its
    // backup.
    fs::path restoredBackup;
    // This is empty unless a report verified the last write.
    fs::path report;
};

/// `record` without its "write_kind", as records were saved before restores existed.
void dropWriteKind(const fs::path& record) {
    // The record is read with a 1 MiB limit, and the field is erased from the parsed JSON before
    // the record is saved again.
    nlohmann::json json = nlohmann::json::parse(readFileText(record, 1 << 20));
    json.erase("write_kind");
    // Owner write permission is added just for the rewrite and removed right after it.
    fs::permissions(record, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(record, std::ios::trunc) << json.dump();
    fs::permissions(record, fs::perms::owner_write, fs::perm_options::remove);
}

/// A radio whose last write restored a backup shows as a restore in the table, the JSON and the
/// CSV, whether verified or not; a company write after it shows as a program write again.
TEST(RecordsCommandRestoreTest, TheLastWriteShowsItsKind) {
    using Radio = NorixLiveReadResult;
    // Each case builds one radio's records in a fresh folder and returns what its row should show.
    // `kind` and `verification` are the expected last_write_kind and verification values.
    struct Case {
        const char* name;
        std::function<LastWrite(FleetFolder&)> records;
        std::string kind;
        std::string verification;
        /// Each record's kind, and its write's kind where it has one, in time order.
        std::vector<std::string> history;
    };
    // Every case reads the same serial, so all of a case's records belong to a single radio and
    // there is exactly one row.
    const auto read = [](FleetFolder& fleet) { return fleet.read(RadioModel::zp5k, "5K0000001"); };
    const std::vector<Case> cases{
        {"program verified",
         [&](FleetFolder& fleet) {
             // The verified write leaves no restored backup, only the report that verify returns.
             const Radio before = read(fleet);
             fleet.write(before);
             return LastWrite{{}, fleet.verify(before)};
         },
         "program",
         "verified",
         {"read", "write program", "read", "verification program"}},
        {"restore not verified",
         [&](FleetFolder& fleet) {
             // The first read is the backup. The second read is the radio's state just before the
             // restore writes that backup back. There is no verification, so there is no report.
             const Radio backup = read(fleet);
             fleet.restore(read(fleet), backup);
             return LastWrite{backup.backupURL, {}};
         },
         "restore",
         "not verified",
         {"read", "read", "write restore"}},
        {"restore verified after a program",
         [&](FleetFolder& fleet) {
             // Here a verified program write comes first. The restore after it, and its own
             // report, must be the ones that show, not the program's report.
             const Radio backup = read(fleet);
             fleet.write(backup);
             fleet.verify(backup);
             const Radio before = read(fleet);
             fleet.restore(before, backup);
             return LastWrite{backup.backupURL, fleet.verifyRestore(before, backup)};
         },
         "restore",
         "verified",
         {"read", "write program", "read", "verification program", "read", "write restore", "read",
          "verification restore"}},
        {"program after a restore",
         [&](FleetFolder& fleet) {
             // Once the program write follows the verified restore, the row shows neither the
             // restore's backup nor its report, so LastWrite stays empty.
             const Radio backup = read(fleet);
             const Radio restored = read(fleet);
             fleet.restore(restored, backup);
             fleet.verifyRestore(restored, backup);
             fleet.write(read(fleet));
             return LastWrite{};
         },
         "program",
         "not verified",
         {"read", "read", "write restore", "read", "verification restore", "read",
          "write program"}},
        {"program record saved before restores existed",
         [&](FleetFolder& fleet) {
             // A write record with no write_kind must still be counted as a program write.
             dropWriteKind(fleet.write(read(fleet)));
             return LastWrite{};
         },
         "program",
         "not verified",
         {"read", "write program"}},
        // The report's name alone tells the restore it verified.
        {"restore verified, its pending record gone",
         [&](FleetFolder& fleet) {
             // `pending` is the restore's write record. Removing it, and its "-target.norixraw"
             // image next to it, leaves only the reads and the verification report.
             const Radio backup = read(fleet);
             const Radio before = read(fleet);
             const fs::path pending = fleet.restore(before, backup);
             const fs::path report = fleet.verifyRestore(before, backup);
             fs::remove(pending);
             fs::remove(
                 fs::path(pending).replace_filename(pending.stem().string() + "-target.norixraw"));
             // With the record gone, the backup's name is not known. The table then says "restored
             // from a backup", the JSON gives null and the CSV gives an empty field.
             return LastWrite{"", report};
         },
         "restore",
         "verified",
         {"read", "read", "read", "verification restore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own bench and folder, so no records carry over from one case to the
        // next.
        CliBench bench;
        FleetFolder fleet(bench.backups());
        const LastWrite last = c.records(fleet);
        const bool restore = c.kind == "restore";

        ASSERT_EQ(bench.run({"records"}), 0) << bench.err();
        // Under the row: the restore with the backup it wrote back, then the report.
        std::string under;
        // This builds the lines expected under the radio's row: the restore line first, then the
        // report line.
        if (restore) {
            under += "           restored from " +
                     (last.restoredBackup.empty() ? "a backup"
                                                  : last.restoredBackup.filename().string()) +
                     "\n";
        }
        if (!last.report.empty()) {
            under += "           report " + last.report.filename().string() + "\n";
        }
        const std::string out = bench.out();
        // This is the position just after the second newline, past the header and the one radio
        // row.
        const std::size_t rowEnd = out.find('\n', out.find('\n') + 1) + 1;
        // The text taken runs from there up to and including the newline before the blank line.
        // When nothing is expected under the row, rowEnd equals find("\n\n") + 1, so the text
        // taken is empty.
        EXPECT_EQ(out.substr(rowEnd, out.find("\n\n") + 1 - rowEnd), under) << out;
        // \s lets the summary wrap either before "damaged files" or stay on one line.
        EXPECT_THAT(out, testing::ContainsRegex("; 0\\sdamaged files\n$"));

        ASSERT_EQ(bench.run({"records", "--json"}), 0) << bench.err();
        const nlohmann::json radio = bench.jsonLines().at(0);
        EXPECT_EQ(radio["verification"], c.verification);
        EXPECT_EQ(radio["last_write_kind"], c.kind);
        // When there is no restored backup, the field is present and holds null rather than an
        // empty string.
        EXPECT_EQ(radio["restored_backup"], last.restoredBackup.empty()
                                                ? nlohmann::json(nullptr)
                                                : nlohmann::json(last.restoredBackup.string()));
        std::vector<std::string> history;
        // Each event becomes "kind" or "kind write_kind". Only the write events of a restore may
        // carry restored_backup.
        for (const nlohmann::json& event : radio["records"]) {
            history.push_back(event["kind"].get<std::string>() +
                              (event.contains("write_kind")
                                   ? " " + event["write_kind"].get<std::string>()
                                   : std::string()));
            EXPECT_EQ(event.contains("restored_backup"),
                      event["kind"] == "write" && event["write_kind"] == "restore");
        }
        EXPECT_EQ(history, c.history);

        ASSERT_EQ(bench.run({"records", "--csv"}), 0) << bench.err();
        const std::string csv = bench.out();
        // This is the start of the radio's row, just after the header's CRLF.
        const std::size_t second = csv.find("\r\n") + 2;
        const auto row = CSVCodec::parseRow(
            std::string_view(csv).substr(second, csv.find("\r\n", second) - second));
        // Eleven fields, matching the header. Column 9 is last_write_kind and column 10 is
        // restored_backup.
        ASSERT_EQ(row.size(), 11u);
        EXPECT_EQ(row[5], c.verification);
        EXPECT_EQ(row[9], c.kind);
        EXPECT_EQ(row[10], last.restoredBackup.string());
    }
}

TEST_F(RecordsCommandTest, AFlippedByteFailsTheCheckWithTheFileStatus) {
    // The whole image is read into a string so that a single bit can be changed and the file
    // rewritten.
    std::string bytes;
    {
        std::ifstream in(firstImage, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Byte 1000 has bit 0x40 flipped. The image is longer than 1000 bytes, since index 1000 is
    // valid here.
    bytes[1000] ^= 0x40;
    // The image is made writable only for the rewrite and write-protected again afterwards.
    fs::permissions(firstImage, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(firstImage, std::ios::binary | std::ios::trunc) << bytes;
    fs::permissions(firstImage, fs::perms::owner_write, fs::perm_options::remove);

    // Without the check nothing reads the images.
    EXPECT_EQ(bench.run({"records"}), 0);
    // At 80 columns the summary wraps as "1 read only; 1" then "damaged file", singular for one
    // damaged file.
    bench.setErrorTerminal(80);
    // --check reads the images and compares their SHA-256 with what the records say. A mismatch
    // gives status 7.
    ASSERT_EQ(bench.run({"records", "--check"}), 7);
    EXPECT_THAT(bench.out(), HasSubstr(firstImage.string() + ":"));
    EXPECT_THAT(bench.out(), HasSubstr("SHA-256 differs from its record\n    recorded "));
    EXPECT_THAT(bench.out(), HasSubstr("1 read only; 1\ndamaged file\n"));
    // Progress goes to stderr, so it does not mix with the report on stdout.
    EXPECT_THAT(bench.err(), HasSubstr("Checking digests: 8 of 8 files, 1.0 of 1.0 MB\u2026"));

    ASSERT_EQ(bench.run({"records", "--check", "--json"}), 7);
    const std::vector<nlohmann::json> objects = bench.jsonLines();
    // There are three radio objects, then one problem object for the damaged file at the end.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]["serial"], "5K2604117");
    EXPECT_EQ(objects[0]["verification"], "verified");
    // The verified radio has four records: read, write, the verify's read, and the verification.
    EXPECT_EQ(objects[0]["records"].size(), 4u);
    EXPECT_EQ(objects[3]["problem"], "digest_mismatch");
    EXPECT_EQ(objects[3]["file"], firstImage.string());
    EXPECT_NE(objects[3]["recorded_sha256"], objects[3]["actual_sha256"]);
}

TEST_F(RecordsCommandTest, CommandLinesItRefuses) {
    // Each of these arguments is a usage error, with status 2 and nothing written to stdout.
    const std::vector<std::string> cases[] = {
        {"records", "--since", "2026-02-30"},
        {"records", "--since", "yesterday"},
        // Dates the clock cannot hold, which would wrap round to another date.
        {"records", "--since", "1026-12-13"},
        {"records", "--since", "2926-12-13"},
        {"records", "--since", "1026-12-13T00:00:00Z"},
        {"records", "--json", "--csv"},
    };
    for (const auto& arguments : cases) {
        // The last argument is enough to tell the cases apart.
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(bench.run(arguments), 2);
        EXPECT_EQ(bench.out(), "");
    }
    // A folder that does not exist is not a usage error. It fails with status 7 and the operating
    // system's message.
    EXPECT_EQ(bench.run({"records", (bench.backups() / "none").string()}), 7);
    EXPECT_THAT(bench.err(),
                HasSubstr("cannot list the records folder: No such file or directory"));
}

/// An identity in a record holding escape sequences (ESC, an OSC 52 clipboard write, C1 bytes)
/// reaches no output that a terminal shows as they are.
TEST_F(RecordsCommandTest, EscapeSequencesInARecordReachNoTextOutput) {
    // The hour-later clock keeps this radio's records apart from the fixture's.
    FleetFolder fleet(bench.backups(), sim::VirtualClock::defaultStart() + std::chrono::hours(1));
    const auto hostile = fleet.read(RadioModel::zp5k, "5K2604130");
    // The manifest's radio_identity is replaced with text that holds ESC, BEL and the C1 byte
    // U+009B. The file is written back with owner write permission granted only for the rewrite.
    nlohmann::json manifest = nlohmann::json::parse(readFileText(hostile.manifestURL, 1 << 20));
    manifest["radio_identity"] = "V2.14.07 \u00B7 SN\u001b]52;c;cm0gLXJmIH4=\u0007\u009b31m";
    fs::permissions(hostile.manifestURL, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(hostile.manifestURL, std::ios::trunc) << manifest.dump();
    fs::permissions(hostile.manifestURL, fs::perms::owner_write, fs::perm_options::remove);

    // Both the table and the CSV output are checked.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"records"}, {"records", "--csv"}}) {
        SCOPED_TRACE(arguments.back());
        bench.run(arguments);
        // Both stdout and stderr are checked: for ESC, for BEL, and for U+009B in its UTF-8 form,
        // C2 9B.
        for (const std::string& text : {bench.out(), bench.err()}) {
            EXPECT_EQ(text.find('\x1b'), std::string::npos);
            EXPECT_EQ(text.find('\x07'), std::string::npos);
            EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos);
        }
    }
    EXPECT_THAT(bench.out(), HasSubstr("SN?]52;c;cm0gLXJmIH4=??31m"));
}

TEST_F(RecordsCommandTest, SinceADateKeepsTheRadiosOfThatDay) {
    // This clock starts 24 hours later, so the radio's read falls on 2026-12-04.
    FleetFolder nextDay(bench.backups(),
                        sim::VirtualClock::defaultStart() + std::chrono::hours(24));
    nextDay.read(RadioModel::zp5k, "5K2604199");
    // --since keeps only the radios with records on or after that date. The fixture's radios, all
    // from 2026-12-03, are dropped.
    ASSERT_EQ(bench.run({"records", "--since", "2026-12-04", "--json"}), 0);
    ASSERT_EQ(bench.jsonLines().size(), 1u);
    EXPECT_EQ(bench.jsonLines()[0]["serial"], "5K2604199");
}

}  // namespace
}  // namespace ferrolink::cli::test
