/*
 * Finds programming cables among device names: a name is kept when it starts with one of the
 * listed prefixes (matched with letter case as written) or contains "prolific" in any letter case.
 * The kept names are sorted and turned into "/dev/" paths, and deviceNames lists a folder to
 * supply those names.
 */
#include "link/cable_discovery.hpp"

#include <algorithm>
#include <array>
#include <system_error>

namespace ferrolink {

namespace {

constexpr std::array<std::string_view, 6> cablePrefixes{
    "cu.usbserial", "cu.usbmodem", "cu.SLAB", "cu.wchusb", "ttyUSB", "ttyACM",
};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        // Only ASCII letters are lowered, so the result does not depend on the locale; e.g.
        // "PL2303-Prolific" becomes "pl2303-prolific" and matches.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

}  // namespace

bool isCableName(std::string_view name) {
    for (const std::string_view prefix : cablePrefixes) {
        if (name.starts_with(prefix)) {
            return true;
        }
    }
    return lowerCase(name).find("prolific") != std::string::npos;
}

std::vector<RadioPort> cablePorts(const std::vector<std::string>& deviceNames) {
    std::vector<std::string> kept;
    std::copy_if(deviceNames.begin(), deviceNames.end(), std::back_inserter(kept),
                 [](const std::string& name) { return isCableName(name); });
    // std::string compares by character codes taken as unsigned values.
    std::sort(kept.begin(), kept.end());
    std::vector<RadioPort> ports;
    ports.reserve(kept.size());
    for (const std::string& name : kept) {
        ports.push_back(RadioPort{"/dev/" + name});
    }
    return ports;
}

std::vector<std::string> deviceNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    const std::filesystem::directory_iterator end;
    while (!error && entry != end) {
        names.push_back(entry->path().filename().string());
        entry.increment(error);
    }
    // A listing error part way through drops the names already read, so the caller gets an empty
    // list rather than a partial one.
    if (error) {
        return {};
    }
    return names;
}

}  // namespace ferrolink
