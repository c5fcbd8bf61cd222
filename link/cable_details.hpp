#pragma once

#include <filesystem>
#include <string>

#include "model/radio_port.hpp"

namespace ferrolink {

/// Where the system shows its devices: the device folder and the kernel's device tree.
struct DeviceTree {
    std::filesystem::path devices = "/dev";
    std::filesystem::path system = "/sys";
};

/// What tells one programming cable from another. Every text is empty when the system does not
/// show it; texts that come from the adapter itself hold printable ASCII only.
struct CableDetails {
    /// The device path, e.g. "/dev/ttyUSB0"; it can change each time the cable is plugged in.
    std::string path;
    /// The path that stays the same for this adapter whichever socket it is in, e.g.
    /// "/dev/serial/by-id/usb-Maker_Cable_FL0001-if00-port0".
    std::string stableName;
    /// The USB vendor and product ids as four hexadecimal digits, and the serial number.
    std::string vendorId;
    std::string productId;
    std::string serialNumber;

    bool operator==(const CableDetails&) const = default;
};

/// The details of `port` (a path "/dev/" + device name) in `tree`: the entry of
/// "serial/by-id" in the device folder that links to the device (the first by name when several
/// do), and the USB ids and serial number of the adapter the kernel shows the device on.
CableDetails describeCable(const RadioPort& port, const DeviceTree& tree = {});

/// The stable name of `port` alone (see CableDetails::stableName); empty when there is none.
std::string stableCableName(const RadioPort& port, const std::filesystem::path& devices = "/dev");

}  // namespace ferrolink
