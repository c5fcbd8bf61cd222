#include "link/cable_details.hpp"

#include <gtest/gtest.h>

#include "support/fake_device_tree.hpp"

namespace ferrolink {
namespace {

using test_support::FakeDeviceTree;

TEST(CableDetailsTest, TellsCablesApartByStableNameUsbIdsAndSerialNumber) {
    FakeDeviceTree fake;
    // An adapter with a driver of its own, named and numbered.
    fake.addDevice("ttyUSB0");
    fake.addStableName("ttyUSB0", "usb-Maker_Cable_FL0001-if00-port0");
    fake.addUsbAdapter("ttyUSB0", "1a2b", "3c4d", "FL0001");
    // A modem-class adapter without a serial number; a stale link and another device's link.
    fake.addDevice("ttyACM0");
    fake.addStableName("ttyACM0", "usb-Maker_Modem-if00");
    fake.addStableName("ttyUSB9", "usb-Gone_Cable-if00-port0");
    fake.addUsbAdapter("ttyACM0", "5e6f", "0001", "", false);
    // A serial number that would drive a terminal.
    fake.addDevice("ttyUSB1");
    fake.addUsbAdapter("ttyUSB1", "1a2b", "3c4d", "\x1b[31mRED\x07");
    // The machine's own port, and a name the system shows nothing for.
    fake.addDevice("ttyS0");
    fake.addBuiltInPort("ttyS0");
    fake.addDevice("cu.usbserial-1410");

    const CableDetails expected[] = {
        {"/dev/ttyUSB0", "/dev/serial/by-id/usb-Maker_Cable_FL0001-if00-port0", "1a2b", "3c4d",
         "FL0001"},
        {"/dev/ttyACM0", "/dev/serial/by-id/usb-Maker_Modem-if00", "5e6f", "0001", ""},
        {"/dev/ttyUSB1", "", "1a2b", "3c4d", "?[31mRED?"},
        {"/dev/ttyS0", "", "", "", ""},
        {"/dev/cu.usbserial-1410", "", "", "", ""},
        {"/dev/ttyUSB7", "", "", "", ""},  // gone since it was listed
    };
    for (const CableDetails& cable : expected) {
        EXPECT_EQ(describeCable(RadioPort{cable.path}, fake.tree()), cable) << cable.path;
    }
}

TEST(CableDetailsTest, SeveralLinksToOneDeviceGiveTheFirstByName) {
    FakeDeviceTree fake;
    fake.addDevice("ttyUSB0");
    fake.addStableName("ttyUSB0", "usb-Maker_Cable_FL0002-if00-port0");
    fake.addStableName("ttyUSB0", "usb-Maker_Cable_FL0001-if00-port0");
    EXPECT_EQ(stableCableName(RadioPort{"/dev/ttyUSB0"}, fake.devices()),
              "/dev/serial/by-id/usb-Maker_Cable_FL0001-if00-port0");
}

TEST(CableDetailsTest, NothingShownWithoutTheFolders) {
    const DeviceTree missing{"/nonexistent/dev", "/nonexistent/sys"};
    EXPECT_EQ(describeCable(RadioPort{"/dev/ttyUSB0"}, missing),
              (CableDetails{"/dev/ttyUSB0", "", "", "", ""}));
}

}  // namespace
}  // namespace ferrolink
