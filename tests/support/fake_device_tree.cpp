/*
 * Builds a throwaway "dev" and "sys" layout inside a temporary folder for device-discovery tests.
 * The constructor makes the fixed folders. addDevice and addStableName fill the device side.
 * addUsbAdapter and addBuiltInPort each build a device folder with a tty folder below it and hand
 * it to linkClassEntry, which adds the class entry and the tty's link back to its device.
 */
#include "support/fake_device_tree.hpp"

#include <fstream>

namespace ferrolink::test_support {

namespace fs = std::filesystem;

namespace {

void writeAttribute(const fs::path& file, const std::string& value) {
    // Each attribute ends in a newline, as the kernel's attribute files do.
    std::ofstream(file, std::ios::binary) << value << "\n";
}

}  // namespace

FakeDeviceTree::FakeDeviceTree() {
    fs::create_directories(devices() / "serial" / "by-id");
    fs::create_directories(system() / "class" / "tty");
    fs::create_directories(system() / "devices");
}

void FakeDeviceTree::addDevice(const std::string& name) {
    // Opening the stream creates the file empty, or empties it if it already exists.
    std::ofstream(devices() / name);
}

void FakeDeviceTree::addStableName(const std::string& name, const std::string& stableName) {
    // The link is resolved from "dev/serial/by-id", so going up two levels reaches "dev": stable
    // name X links to "../../ttyUSB0", which is dev/ttyUSB0.
    fs::create_symlink(fs::path("..") / ".." / name, devices() / "serial" / "by-id" / stableName);
}

void FakeDeviceTree::addUsbAdapter(const std::string& name, const std::string& vendorId,
                                   const std::string& productId, const std::string& serialNumber,
                                   bool portDevice) {
    // Each adapter takes the next port on the one fake bus: the first call makes "1-1", the second
    // "1-2", so adapters in one tree never share a folder.
    const std::string usb = "1-" + std::to_string(++adapters_);
    const fs::path adapter = system() / "devices" / "pci0000:00" / "usb1" / usb;
    const fs::path interface = adapter / (usb + ":1.0");
    fs::create_directories(interface);
    writeAttribute(adapter / "idVendor", vendorId);
    writeAttribute(adapter / "idProduct", productId);
    if (!serialNumber.empty()) {
        writeAttribute(adapter / "serial", serialNumber);
    }
    // The interface has ids of its own kind, which are not the adapter's.
    writeAttribute(interface / "bInterfaceClass", "ff");
    // With a port device the tty sits under interface/name; without one it sits directly under the
    // interface.
    const fs::path device = portDevice ? interface / name : interface;
    fs::create_directories(device / "tty" / name);
    linkClassEntry(name, device);
}

void FakeDeviceTree::addBuiltInPort(const std::string& name) {
    const fs::path device = system() / "devices" / "platform" / "serial8250" / name;
    fs::create_directories(device / "tty" / name);
    linkClassEntry(name, device);
}

void FakeDeviceTree::linkClassEntry(const std::string& name, const fs::path& deviceFolder) {
    // /sys/class/tty/NAME is a link into the device tree, and its "device" a link to the device
    // the tty belongs to.
    const fs::path ttyFolder = deviceFolder / "tty" / name;
    // The link is relative to "class/tty", where it lives, so it resolves inside the fake root
    // rather than the real "/sys".
    fs::create_directory_symlink(fs::relative(ttyFolder, system() / "class" / "tty"),
                                 system() / "class" / "tty" / name);
    // The tty folder is deviceFolder/tty/name, so this link is always "../..", leading back to the
    // device folder.
    fs::create_directory_symlink(fs::relative(deviceFolder, ttyFolder), ttyFolder / "device");
}

}  // namespace ferrolink::test_support
