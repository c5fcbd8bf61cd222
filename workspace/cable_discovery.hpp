#pragma once

#include <string>
#include <vector>

#include "model/radio_port.hpp"

namespace ferrolink {

/// The devices among the entries of the device folder that can be programming cables, as
/// "/dev/" + name, sorted by the character codes of their names. A name is kept when it begins
/// with "cu.usbserial", "cu.usbmodem", "cu.SLAB" or "cu.wchusb" (the names of USB serial
/// adapters on macOS), "ttyUSB" or "ttyACM" (their names on Linux), or when it contains
/// "prolific" in any letter case.
std::vector<RadioPort> programmingCables(std::vector<std::string> deviceNames);

}  // namespace ferrolink
