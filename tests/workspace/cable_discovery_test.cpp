/*
 * Checks case by case which device names programmingCables keeps as programming cables, and in
 * what order. Each kept name gets "/dev/" in front, and the list is sorted by byte value. For
 * example, "cu.SLAB0" comes before "cu.usbserial" because 'S' is 0x53 and 'u' is 0x75, and
 * "ttyUSB1" comes before "ttyUSB10", which comes before "ttyUSB2".
 */
#include "workspace/cable_discovery.hpp"

#include <gtest/gtest.h>

namespace ferrolink {
namespace {

// Only the paths are compared, so other RadioPort fields do not matter to these cases.
std::vector<std::string> pathsOf(const std::vector<RadioPort>& ports) {
    std::vector<std::string> paths;
    for (const auto& port : ports) {
        paths.push_back(port.path);
    }
    return paths;
}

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
    // The case name is streamed with each failure, so a failing case is named in the output.
    for (const auto& c : cases) {
        EXPECT_EQ(pathsOf(programmingCables(c.devices)), c.cables) << c.name;
    }
}

}  // namespace
}  // namespace ferrolink
