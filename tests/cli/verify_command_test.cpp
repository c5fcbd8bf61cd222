// verify: a saved write verified by a later run, and the records and radios it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_bench.hpp"
#include "formats/file_reading.hpp"
#include "link/identity.hpp"
#include "sim/radio_frames.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const std::string usb0 = "/dev/ttyUSB0";

/// A ZP5K programmed without a terminal: its write saved, not yet verified.
class VerifyCommandTest : public testing::Test {
protected:
    VerifyCommandTest() : cable(bench.attach(usb0, RadioModel::zp5k)) {
        EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0, "--json"}), 0);
        record = bench.jsonLines().at(0)["pending_record"].get<std::string>();
        cable.radio().powerCycle();
    }

    CliBench bench;
    sim::SimulatedCable& cable;
    std::string record;
};

TEST_F(VerifyCommandTest, VerifiesAndReportsInText) {
    ASSERT_EQ(bench.run({"verify", record, "-p", usb0}), 0) << bench.err();
    EXPECT_THAT(bench.out(), StartsWith("/dev/ttyUSB0: ZP5K programming verified.\n"));
    EXPECT_THAT(bench.out(), HasSubstr("  Report: " + bench.backups().string() + "/ZP5K-Program-"));
    EXPECT_EQ(bench.err(), "");
}

TEST_F(VerifyCommandTest, RecordsItCannotUse) {
    const fs::path damaged = bench.backups() / "damaged-pending.json";
    std::ofstream(damaged) << "{\"model\": \"ZP5K\"}";
    const std::string missing = (bench.backups() / "none-pending.json").string();
    const std::pair<std::string, std::pair<int, std::string>> cases[] = {
        {missing, {7, "cannot open file: No such file or directory [" + missing + "]"}},
        {damaged.string(),
         {8, "The pending-verification record " + damaged.string() +
                 " cannot be used: its \"plan\" is missing or not valid."}},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(bench.run({"verify", path, "-p", usb0}), expected.first);
        EXPECT_EQ(bench.err(), expected.second + "\n");
        EXPECT_EQ(bench.run({"verify", path, "-p", usb0, "--json"}), expected.first);
        EXPECT_EQ(bench.jsonLines().at(0)["error"], expected.second);
        EXPECT_EQ(bench.jsonLines().at(0)["failed_step"], "load");
        EXPECT_EQ(bench.jsonLines().at(0)["model"], nullptr);
    }
    EXPECT_EQ(cable.radio().countReceived(sim::connectionRequest), 2u);  // program's read and write
}

/// Run inside the backup folder with the record's bare name: everything is named absolutely,
/// the read-back and the report go beside the record.
TEST_F(VerifyCommandTest, ARecordNamedFromItsOwnFolder) {
    const fs::path working = fs::current_path();
    fs::current_path(bench.backups());
    const int status =
        bench.run({"verify", fs::path(record).filename().string(), "-p", usb0, "--json"});
    fs::current_path(working);
    ASSERT_EQ(status, 0) << bench.err();
    const auto outcome = bench.jsonLines().at(0);
    EXPECT_EQ(outcome["pending_record"], record);
    const fs::path report = outcome["report"].get<std::string>();
    EXPECT_EQ(report.parent_path(), bench.backups());
    const auto json = nlohmann::json::parse(readFileText(report, 1 << 20));
    for (const char* key : {"before_backup", "after_backup", "program_target"}) {
        EXPECT_TRUE(fs::path(json[key].get<std::string>()).is_absolute()) << key;
    }
}

TEST_F(VerifyCommandTest, AnotherModelOnTheCable) {
    bench.attach(usb0, RadioModel::zp5ki);
    // The write is done: a radio that cannot be read back is not "nothing was written".
    EXPECT_EQ(bench.run({"verify", record, "-p", usb0}), 10);
    EXPECT_THAT(bench.err(), StartsWith("/dev/ttyUSB0: ZP5K verification did not complete.\n"
                                        "  The connected radio did not identify as a ZP5K ("));
    EXPECT_THAT(bench.err(), Not(HasSubstr("--model")));
    EXPECT_THAT(bench.err(),
                HasSubstr("  Backup before the write: " + bench.backups().string() + "/ZP5K-"));
    EXPECT_THAT(bench.err(), HasSubstr("Pending write still needs verification. Power-cycle the "
                                       "radio again, then run:\n  ferrolink-cli verify '" +
                                       record + "' --port /dev/ttyUSB0\n"));
    EXPECT_TRUE(fs::exists(record));
}

/// Another radio on the cable whose printable identity is the written radio's: the digest of its
/// identity reply still tells them apart, and the write is not taken as verified.
TEST(VerifySameTextRadioTest, FailsAsAnotherRadioNamingBoth) {
    const std::pair<const char*, const char*> radios[] = {
        {"SN 1000001", "SN 2000002"},
        {"SN/1000001", "SN/2000002"},
        {"SN\xC3\x85"
         "1000001",
         "SN\xC3\x85"
         "2000002"},
    };
    for (const auto& [written, other] : radios) {
        SCOPED_TRACE(written);
        CliBench bench;
        sim::SimulatedCable& cable = bench.attach(usb0, RadioModel::zp5k);
        cable.radio().setIdentity(sim::RadioFrames::identityFrame(RadioModel::zp5k, written));
        ASSERT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0, "--json"}), 0) << bench.err();
        const std::string record = bench.jsonLines().at(0)["pending_record"].get<std::string>();
        cable.radio().powerCycle();
        cable.radio().setIdentity(sim::RadioFrames::identityFrame(RadioModel::zp5k, other));

        EXPECT_EQ(bench.run({"verify", record, "-p", usb0}), 10);
        // Both named by their common text and the start of their digests.
        const auto named = [](const char* serial) {
            const Bytes frame = sim::RadioFrames::identityFrame(RadioModel::zp5k, serial);
            return NorixSerialReader::printableIdentity(frame) + ", identity " +
                   NorixSerialReader::identityDigest(frame).substr(0, 12);
        };
        EXPECT_THAT(bench.err(),
                    HasSubstr("The radio on this cable (" + named(other) +
                              ") is not the radio that was written (" + named(written) + ")."));
        EXPECT_THAT(bench.out(), Not(HasSubstr("verified")));
        EXPECT_TRUE(fs::exists(record));
    }
}

TEST_F(VerifyCommandTest, NoCableThere) {
    EXPECT_EQ(bench.run({"verify", record, "-p", "/dev/ttyUSB9"}), 3);
    EXPECT_THAT(bench.err(), HasSubstr("  Could not open the programming cable: No such file or "
                                       "directory\n"));
}

}  // namespace
}  // namespace ferrolink::cli::test
