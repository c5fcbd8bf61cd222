// ports lists the cables as the window does; demo runs a whole pass over a simulated radio.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli_bench.hpp"
#include "formats/file_reading.hpp"
#include "link/cable_discovery.hpp"
#include "support/fake_device_tree.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Drives the ports and demo subcommands through CliBench, which runs a command line and captures
// its exit status, standard output, standard error and JSON lines. The ports tests swap the
// machine's device listing and cable description for lambdas. Those lambdas either return fixed
// names or read from a FakeDeviceTree, so the listing and each cable's details come from test
// data. The demo tests run whole simulated passes with --fast and check where the reports land and
// that no backups are made. A bench can be run several times, and each check reads the output of
// the latest run.
TEST(PortsCommandTest, ListsTheCablesInOrder) {
    CliBench bench;
    ASSERT_EQ(bench.run({"ports"}), 0);
    // With the bench's own device listing, the three cables come out one per line, sorted by path.
    EXPECT_EQ(bench.out(), "/dev/cu.SLAB_USBtoUART\n/dev/ttyUSB0\n/dev/ttyUSB1\n");

    // A listing that holds only a ttyS0 device yields no cable at all: stdout stays empty, the
    // notice goes to stderr, and the status is still 0.
    bench.environment().machine.deviceNames = [] { return std::vector<std::string>{"ttyS0"}; };
    ASSERT_EQ(bench.run({"ports"}), 0);
    EXPECT_EQ(bench.out(), "");
    EXPECT_THAT(bench.err(), HasSubstr("No programming cable found."));
}

TEST(PortsCommandTest, TellsTheCablesApart) {
    test_support::FakeDeviceTree fake;
    // ttyS0 is registered like the others but never appears in the listing below, while ttyACM0
    // does.
    for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0"}) {
        fake.addDevice(name);
    }
    fake.addStableName("ttyUSB0", "usb-Maker_Cable_FL0001-if00-port0");
    fake.addUsbAdapter("ttyUSB0", "1a2b", "3c4d", "FL0001");
    fake.addStableName("ttyUSB1", "usb-Maker_Cable_FL0002-if00-port0");
    fake.addUsbAdapter("ttyUSB1", "1a2b", "3c4d", "FL0002");
    fake.addUsbAdapter("ttyACM0", "5e6f", "0001", "");
    CliBench bench;
    // The lambdas capture fake by reference, so it must outlive every bench.run that follows;
    // discovery then reads names and USB details from its fake tree.
    bench.environment().machine.deviceNames = [&fake] { return deviceNames(fake.devices()); };
    bench.environment().machine.describeCable = [&fake](const RadioPort& port) {
        return describeCable(port, fake.tree());
    };

    ASSERT_EQ(bench.run({"ports"}), 0);
    // Only the details a cable has are printed: ttyACM0 has no stable name and an empty serial
    // number, so its line shows just the USB vendor and product ids.
    EXPECT_EQ(bench.out(),
              "/dev/ttyACM0  USB 5e6f:0001\n"
              "/dev/ttyUSB0  /dev/serial/by-id/usb-Maker_Cable_FL0001-if00-port0  USB 1a2b:3c4d  "
              "serial FL0001\n"
              "/dev/ttyUSB1  /dev/serial/by-id/usb-Maker_Cable_FL0002-if00-port0  USB 1a2b:3c4d  "
              "serial FL0002\n");

    // With --json each cable is one JSON object per line, in the same order as the text listing.
    ASSERT_EQ(bench.run({"ports", "--json"}), 0);
    const auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 3u);
    // Details a cable lacks appear as null rather than being omitted, and that includes ttyACM0's
    // empty serial number.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"port": "/dev/ttyACM0", "stable_name": null,
        "usb_vendor_id": "5e6f", "usb_product_id": "0001", "usb_serial_number": null})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"port": "/dev/ttyUSB0",
        "stable_name": "/dev/serial/by-id/usb-Maker_Cable_FL0001-if00-port0",
        "usb_vendor_id": "1a2b", "usb_product_id": "3c4d", "usb_serial_number": "FL0001"})"));
    EXPECT_EQ(lines[2]["usb_serial_number"], "FL0002");
}

class DemoCommandTest : public testing::TestWithParam<const char*> {};

// Each demo test runs once for ZP5K and once for ZP5Ki.
INSTANTIATE_TEST_SUITE_P(Models, DemoCommandTest, testing::Values("ZP5K", "ZP5Ki"));

TEST_P(DemoCommandTest, AWholePassInVirtualTimeAwayFromTheBackups) {
    CliBench bench;
    ASSERT_EQ(bench.run({"demo", "--fast", "--model", GetParam(), "--json"}), 0) << bench.err();
    const auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["result"], "verified");
    EXPECT_EQ(lines[0]["model"], GetParam());
    // The report sits in a folder named ferrolink-demo-… directly inside the bench's scratch
    // folder, and nothing is written among the backups.
    const fs::path report = lines[0]["report"].get<std::string>();
    EXPECT_EQ(report.parent_path().parent_path(), bench.scratch());
    EXPECT_THAT(report.parent_path().filename().string(), testing::StartsWith("ferrolink-demo-"));
    EXPECT_EQ(nlohmann::json::parse(readFileText(report, 1 << 20))["verification_result"],
              "passed");
    EXPECT_TRUE(bench.backupFiles().empty());

    // Without --json the same pass reports in text, with the power-cycle notice on stderr and the
    // result on stdout.
    ASSERT_EQ(bench.run({"demo", "--fast", "--model", GetParam()}), 0);
    EXPECT_THAT(bench.err(),
                HasSubstr("Power-cycling the simulated " + std::string(GetParam()) + "\u2026\n"));
    EXPECT_THAT(bench.out(), HasSubstr("simulated-cable: " + std::string(GetParam()) +
                                       " programming verified.\n"));
}

TEST(DemoCommandTest, SeveralRadiosAtOnceEachInItsOwnFolder) {
    CliBench bench;
    ASSERT_EQ(bench.run({"demo", "--fast", "--radios", "2", "--json"}), 0) << bench.err();
    const auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 2u);
    // Cable names are numbered from 1, so index 0 is simulated-cable-1, and each radio's report is
    // kept in a folder named after its cable.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string cable = "simulated-cable-" + std::to_string(index + 1);
        EXPECT_EQ(lines[index]["port"], cable);
        EXPECT_EQ(lines[index]["result"], "verified");
        EXPECT_EQ(fs::path(lines[index]["report"].get<std::string>()).parent_path().filename(),
                  cable);
    }
    // Two radios of a fleet, each with its serial number, so the records keep them apart.
    EXPECT_EQ(lines[0]["radio_identity"], " \u00b7 V2.14.07 \u00b7 5K2604117");
    EXPECT_EQ(lines[1]["radio_identity"], " \u00b7 V2.14.07 \u00b7 5K2604118");
    // A --radios count of 9 is refused with status 2, the status the read tests give for command
    // lines that are not valid.
    EXPECT_EQ(bench.run({"demo", "--radios", "9"}), 2);
}

}  // namespace
}  // namespace ferrolink::cli::test
