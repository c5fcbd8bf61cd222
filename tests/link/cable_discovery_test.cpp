/*
 * Checks how programming cables are picked out of device names: isCableName judges a single name,
 * cablePorts filters a list and turns each survivor into a /dev path sorted by byte value, and
 * deviceNames lists a folder's entries. The cases fix the rules: prefixes match with their letter
 * case, "prolific" matches anywhere in any case, a bare prefix already counts as a name, and bytes
 * above 0x7F sort after every ASCII character.
 */
#include "link/cable_discovery.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_folder.hpp"

namespace ferrolink {
namespace {

// One expectation for isCableName: the name and whether it must be accepted.
struct NameCase {
    const char* name;
    bool kept;
};

TEST(CableDiscoveryTest, KeepsCableNames) {
    // "tty.usbserial" is refused while "cu.usbserial-1410" is kept, so "usbserial" counts only
    // after "cu."; "PROLIFIC" is kept because that word matches in any case, and the empty name is
    // refused.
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

// Reduces ports to their paths in the same order, so a mismatch prints readable strings.
std::vector<std::string> pathsOf(const std::vector<RadioPort>& ports) {
    std::vector<std::string> paths;
    for (const auto& port : ports) {
        paths.push_back(port.path);
    }
    return paths;
}

// The sort compares bytes: 'S' (0x53) comes before 'u' (0x75), so cu.SLAB0 precedes cu.usbserial;
// ttyUSB1 precedes ttyUSB10 as its prefix; ttyUSB10 precedes ttyUSB2 because '1' is below '2'.
// 0xC3 is above 'z' (0x7A), so the expected order compares bytes as unsigned values.
TEST(CableDiscoveryTest, KeepsCableNamesSortedByCharacterCode) {
    const struct {
        const char* name;
        std::vector<std::string> devices;
        std::vector<std::string> cables;
    } cases[] = {
        {"nothing listed", {}, {}},
        {"no cable among them",
         {"tty", "ttyS0", "null", "cu.Bluetooth-Incoming-Port", "console", "usbmon0"},
         {}},
        {"each of the six prefixes",
         {"cu.usbserial-1410", "cu.usbmodem14201", "cu.SLAB_USBtoUART", "cu.wchusbserial1420",
          "ttyUSB0", "ttyACM1"},
         {"/dev/cu.SLAB_USBtoUART", "/dev/cu.usbmodem14201", "/dev/cu.usbserial-1410",
          "/dev/cu.wchusbserial1420", "/dev/ttyACM1", "/dev/ttyUSB0"}},
        {"prefixes are case-sensitive",
         {"CU.usbserial", "cu.UsbSerial", "cu.slab", "ttyusb0", "TTYACM0"},
         {}},
        {"a prefix alone is a name", {"ttyUSB", "cu.SLAB"}, {"/dev/cu.SLAB", "/dev/ttyUSB"}},
        {"prolific anywhere in any case",
         {"tty.PL2303-Prolific", "cu.PROLIFIC", "xprolificx", "tty.usbserial", "tty.prolifi"},
         {"/dev/cu.PROLIFIC", "/dev/tty.PL2303-Prolific", "/dev/xprolificx"}},
        {"upper case before lower case, shorter before longer",
         {"ttyUSB10", "ttyUSB1", "ttyUSB2", "cu.usbserial", "cu.SLAB0"},
         {"/dev/cu.SLAB0", "/dev/cu.usbserial", "/dev/ttyUSB1", "/dev/ttyUSB10", "/dev/ttyUSB2"}},
        {"bytes above 0x7F after every ASCII character",
         {"ttyUSB\xC3\xA9", "ttyUSBz"},
         {"/dev/ttyUSBz", "/dev/ttyUSB\xC3\xA9"}},
    };
    // The case name labels each failure, since one test runs every case.
    for (const auto& c : cases) {
        EXPECT_EQ(pathsOf(cablePorts(c.devices)), c.cables) << c.name;
    }
}

TEST(CableDiscoveryTest, ListsAFolderAndGivesNothingForAMissingOne) {
    test_support::TempFolder folder;
    // The temporary stream creates an empty file and closes it at the end of the statement, so the
    // file exists before the folder is listed.
    std::ofstream(folder.path() / "ttyUSB0");
    std::ofstream(folder.path() / "ttyS1");
    auto names = deviceNames(folder.path());
    // Directory iteration order is unspecified, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ttyS1", "ttyUSB0"}));
    // A folder that does not exist yields an empty list instead of an exception.
    EXPECT_TRUE(deviceNames(folder.path() / "missing").empty());
}

}  // namespace
}  // namespace ferrolink
