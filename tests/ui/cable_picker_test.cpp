// The cable picker's entries carry the cable's stable name as their tooltip.

#include <gtest/gtest.h>

#include "link/cable_discovery.hpp"
#include "support/fake_device_tree.hpp"
#include "ui/content_view.hpp"
#include "ui/main_bar.hpp"
#include "workspace/workspace_fixture.hpp"

namespace ferrolink {
namespace {

// Only ttyUSB1 gets a stable name, so one entry without a tooltip and one with a tooltip are both
// covered.
TEST(CablePicker, EntriesShowTheStableNameAsTooltip) {
    test_support::FakeDeviceTree fake;
    fake.addDevice("ttyUSB0");
    fake.addDevice("ttyUSB1");
    fake.addStableName("ttyUSB1", "usb-Maker_Cable_FL0002-if00-port0");
    test_support::ScriptedFiles files;
    WorkspaceEnvironment environment;
    // The device list and the device folder both come from the fake tree, so the picker sees only
    // the two devices added above.
    environment.deviceNames = [&fake] { return deviceNames(fake.devices()); };
    environment.files = &files;
    environment.deviceFolder = fake.devices();
    ContentView view(std::move(environment));

    const QComboBox& cables = view.mainBar().cablePicker();
    // There are three entries, but index 0 is not a device; the devices are at 1 and 2.
    ASSERT_EQ(cables.count(), 3);
    EXPECT_EQ(cables.itemText(1), "ttyUSB0");
    EXPECT_FALSE(cables.itemData(1, Qt::ToolTipRole).isValid());  // the system shows none
    EXPECT_EQ(cables.itemText(2), "ttyUSB1");
    // The tooltip is the full by-id path, meaning the stable name placed under /dev/serial/by-id.
    EXPECT_EQ(cables.itemData(2, Qt::ToolTipRole).toString(),
              "/dev/serial/by-id/usb-Maker_Cable_FL0002-if00-port0");
}

}  // namespace
}  // namespace ferrolink
