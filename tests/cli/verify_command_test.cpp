// verify: a saved write verified by a later run, and the records and radios it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_bench.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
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
        EXPECT_EQ(bench.jsonLines().at(0)["failed_step"], "record");
    }
    EXPECT_EQ(cable.radio().countReceived(sim::connectionRequest), 2u);  // program's read and write
}

TEST_F(VerifyCommandTest, AnotherModelOnTheCable) {
    bench.attach(usb0, RadioModel::zp5ki);
    EXPECT_EQ(bench.run({"verify", record, "-p", usb0}), 4);
    EXPECT_THAT(bench.err(), StartsWith("/dev/ttyUSB0: ZP5K verification did not complete.\n"
                                        "  The connected radio did not identify as a ZP5K ("));
    EXPECT_THAT(bench.err(), HasSubstr("Pending write still needs verification."));
    EXPECT_TRUE(fs::exists(record));
}

TEST_F(VerifyCommandTest, NoCableThere) {
    EXPECT_EQ(bench.run({"verify", record, "-p", "/dev/ttyUSB9"}), 3);
    EXPECT_THAT(bench.err(), HasSubstr("  Could not open the programming cable: No such file or "
                                       "directory\n"));
}

}  // namespace
}  // namespace ferrolink::cli::test
