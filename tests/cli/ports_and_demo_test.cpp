// ports lists the cables as the window does; demo runs a whole pass over a simulated radio.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli_bench.hpp"
#include "formats/file_reading.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

TEST(PortsCommandTest, ListsTheCablesInOrder) {
    CliBench bench;
    ASSERT_EQ(bench.run({"ports"}), 0);
    EXPECT_EQ(bench.out(), "/dev/cu.SLAB_USBtoUART\n/dev/ttyUSB0\n/dev/ttyUSB1\n");
    ASSERT_EQ(bench.run({"ports", "--json"}), 0);
    EXPECT_EQ(bench.out(),
              "{\"port\":\"/dev/cu.SLAB_USBtoUART\"}\n{\"port\":\"/dev/ttyUSB0\"}\n"
              "{\"port\":\"/dev/ttyUSB1\"}\n");

    bench.environment().machine.deviceNames = [] { return std::vector<std::string>{"ttyS0"}; };
    ASSERT_EQ(bench.run({"ports"}), 0);
    EXPECT_EQ(bench.out(), "");
    EXPECT_THAT(bench.err(), HasSubstr("No programming cable found."));
}

class DemoCommandTest : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Models, DemoCommandTest, testing::Values("ZP5K", "ZP5Ki"));

TEST_P(DemoCommandTest, AWholePassInVirtualTimeAwayFromTheBackups) {
    CliBench bench;
    ASSERT_EQ(bench.run({"demo", "--fast", "--model", GetParam(), "--json"}), 0) << bench.err();
    const auto lines = bench.jsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["result"], "verified");
    EXPECT_EQ(lines[0]["model"], GetParam());
    const fs::path report = lines[0]["report"].get<std::string>();
    EXPECT_EQ(report.parent_path().parent_path(), bench.scratch());
    EXPECT_THAT(report.parent_path().filename().string(), testing::StartsWith("ferrolink-demo-"));
    EXPECT_EQ(nlohmann::json::parse(readFileText(report, 1 << 20))["verification_result"],
              "passed");
    EXPECT_TRUE(bench.backupFiles().empty());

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
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string cable = "simulated-cable-" + std::to_string(index + 1);
        EXPECT_EQ(lines[index]["port"], cable);
        EXPECT_EQ(lines[index]["result"], "verified");
        EXPECT_EQ(fs::path(lines[index]["report"].get<std::string>()).parent_path().filename(),
                  cable);
    }
    EXPECT_EQ(bench.run({"demo", "--radios", "9"}), 2);
}

}  // namespace
}  // namespace ferrolink::cli::test
