#include "link/cable_discovery.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.hpp"

namespace ferrolink {
namespace {

struct NameCase {
    const char* name;
    bool kept;
};

TEST(CableDiscoveryTest, KeepsCableNames) {
    const NameCase cases[] = {
        {"cu.usbserial-1410", true},
        {"cu.usbmodem14201", true},
        {"cu.SLAB_USBtoUART", true},
        {"cu.wchusbserial1420", true},
        {"ttyUSB0", true},
        {"ttyACM3", true},
        {"tty.PL2303-Prolific", true},
        {"PROLIFIC", true},
        {"cu.slab_usbtouart", false},  // prefixes keep their letter case
        {"ttyusb0", false},
        {"tty.usbserial", false},
        {"ttyS0", false},
        {"tty0", false},
        {"cu.Bluetooth-Incoming-Port", false},
        {"null", false},
        {"", false},
    };
    for (const auto& [name, kept] : cases) {
        EXPECT_EQ(isCableName(name), kept) << name;
    }
}

TEST(CableDiscoveryTest, SortsByCharacterCodeAsDevicePaths) {
    const std::vector<std::string> names{"ttyUSB1",  "cu.usbserial-2", "ttyS0",   "ttyACM0",
                                         "cu.SLAB0", "ttyUSB0",        "prolific"};
    const std::vector<RadioPort> expected{
        {"/dev/cu.SLAB0"}, {"/dev/cu.usbserial-2"}, {"/dev/prolific"},
        {"/dev/ttyACM0"},  {"/dev/ttyUSB0"},        {"/dev/ttyUSB1"},
    };
    EXPECT_EQ(cablePorts(names), expected);
    // Bytes above 0x7F sort after ASCII, as character codes do.
    EXPECT_EQ(cablePorts({"ttyUSB\xC3\xA9", "ttyUSBz"}),
              (std::vector<RadioPort>{{"/dev/ttyUSBz"}, {"/dev/ttyUSB\xC3\xA9"}}));
    EXPECT_TRUE(cablePorts({}).empty());
}

TEST(CableDiscoveryTest, ListsAFolderAndGivesNothingForAMissingOne) {
    test_support::TempFolder folder;
    std::ofstream(folder.path() / "ttyUSB0");
    std::ofstream(folder.path() / "ttyS1");
    auto names = deviceNames(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ttyS1", "ttyUSB0"}));
    EXPECT_TRUE(deviceNames(folder.path() / "missing").empty());
}

}  // namespace
}  // namespace ferrolink
