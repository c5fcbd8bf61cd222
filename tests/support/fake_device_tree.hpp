#pragma once

#include <filesystem>
#include <string>

#include "link/cable_details.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::test_support {

/// A device folder and a kernel device tree standing in for "/dev" and "/sys", laid out as the
/// system lays them out, with relative links.
class FakeDeviceTree {
public:
    FakeDeviceTree();

    DeviceTree tree() const { return {devices(), system()}; }
    /// The folder holding "dev" and "sys": the root of a fake system.
    const std::filesystem::path& root() const { return folder_.path(); }
    std::filesystem::path devices() const { return folder_.path() / "dev"; }
    std::filesystem::path system() const { return folder_.path() / "sys"; }

    /// Adds the device `name` (an empty file) to the device folder.
    void addDevice(const std::string& name);
    /// Links "serial/by-id/<stableName>" in the device folder to the device `name`.
    void addStableName(const std::string& name, const std::string& stableName);
    /// Shows the device `name` on a USB adapter with these ids and serial number (no serial
    /// file when empty). An adapter of its own driver has a port device between its interface
    /// and the tty; a modem-class one has the tty right below the interface.
    void addUsbAdapter(const std::string& name, const std::string& vendorId,
                       const std::string& productId, const std::string& serialNumber,
                       bool portDevice = true);
    /// Shows the device `name` on the machine's own serial controller, not on USB.
    void addBuiltInPort(const std::string& name);

private:
    void linkClassEntry(const std::string& name, const std::filesystem::path& deviceFolder);

    TempFolder folder_;
    int adapters_ = 0;
};

}  // namespace ferrolink::test_support
