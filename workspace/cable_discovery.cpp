/*
 * Filters the device folder's entry names down to likely USB programming cables and returns them
 * as sorted "/dev/" paths.
 */
#include "workspace/cable_discovery.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace ferrolink {

namespace {

constexpr std::array<std::string_view, 6> cablePrefixes{
    "cu.usbserial", "cu.usbmodem", "cu.SLAB", "cu.wchusb", "ttyUSB", "ttyACM",
};

bool namesProlific(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        // Lowers only ASCII A–Z, so the "prolific" match ignores letter case without depending on
        // the locale.
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower.find("prolific") != std::string::npos;
}

bool canBeCable(std::string_view name) {
    return std::any_of(cablePrefixes.begin(), cablePrefixes.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); }) ||
           namesProlific(name);
}

}  // namespace

std::vector<RadioPort> programmingCables(std::vector<std::string> deviceNames) {
    // Drops non-cables before sorting, so the sort and the reserve cover only kept names.
    std::erase_if(deviceNames, [](const std::string& name) { return !canBeCable(name); });
    // std::string compares by character codes taken as unsigned values.
    std::sort(deviceNames.begin(), deviceNames.end());
    std::vector<RadioPort> ports;
    ports.reserve(deviceNames.size());
    for (const auto& name : deviceNames) {
        // Each kept name becomes a path under /dev, e.g. "ttyUSB0" → "/dev/ttyUSB0".
        ports.push_back(RadioPort{"/dev/" + name});
    }
    return ports;
}

}  // namespace ferrolink
