#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/radio_port.hpp"

namespace ferrolink {

/// True for a device name that can be a programming cable: it begins with "cu.usbserial",
/// "cu.usbmodem", "cu.SLAB", "cu.wchusb", "ttyUSB" or "ttyACM" (letter case as written), or its
/// lower-case form contains "prolific".
bool isCableName(std::string_view name);

/// The programming cables among the device names of "/dev": the names isCableName keeps, sorted
/// ascending by character code, each as the path "/dev/" + name.
std::vector<RadioPort> cablePorts(const std::vector<std::string>& deviceNames);

/// The names of the entries of `folder`; empty when the folder cannot be listed.
std::vector<std::string> deviceNames(const std::filesystem::path& folder = "/dev");

}  // namespace ferrolink
