#include "link/cable_details.hpp"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace ferrolink {

namespace fs = std::filesystem;

namespace {

/// More than any USB string descriptor holds (126 characters).
constexpr std::size_t longestText = 255;

/// Printable ASCII only: any other byte becomes '?', so that a text the adapter reports cannot
/// move the cursor or recolour the terminal it is printed on.
std::string printable(std::string_view text) {
    std::string shown(text);
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c < 0x20 || c > 0x7E; }, '?');
    return shown;
}

/// The first line of a small attribute file, without trailing blanks; empty when it cannot be
/// read.
std::string attribute(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(longestText, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) {
        text.pop_back();
    }
    return printable(text);
}

std::string deviceName(const RadioPort& port) {
    return fs::path(port.path).filename().string();
}

/// Fills in the ids and serial number of the USB device that `name` belongs to: the nearest
/// folder above the device's own in the kernel's device tree that holds "idVendor" and
/// "idProduct".
void addUsbIdentity(CableDetails& details, const std::string& name, const fs::path& system) {
    std::error_code error;
    const fs::path top = fs::canonical(system, error);
    if (error) {
        return;
    }
    fs::path folder = fs::canonical(system / "class" / "tty" / name / "device", error);
    if (error) {
        return;
    }
    while (folder != top && folder.has_relative_path()) {
        if (fs::is_regular_file(folder / "idVendor", error) &&
            fs::is_regular_file(folder / "idProduct", error)) {
            details.vendorId = attribute(folder / "idVendor");
            details.productId = attribute(folder / "idProduct");
            details.serialNumber = attribute(folder / "serial");
            return;
        }
        folder = folder.parent_path();
    }
}

}  // namespace

std::string stableCableName(const RadioPort& port, const fs::path& devices) {
    const std::string name = deviceName(port);
    if (name.empty()) {
        return {};
    }
    const fs::path byId = devices / "serial" / "by-id";
    std::vector<std::string> links;
    std::error_code error;
    for (fs::directory_iterator entry(byId, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code same;
        if (fs::equivalent(entry->path(), devices / name, same) && !same) {
            links.push_back(entry->path().filename().string());
        }
    }
    if (links.empty()) {
        return {};
    }
    const std::string first = *std::min_element(links.begin(), links.end());
    return printable((fs::path(port.path).parent_path() / "serial" / "by-id" / first).string());
}

CableDetails describeCable(const RadioPort& port, const DeviceTree& tree) {
    CableDetails details;
    details.path = port.path;
    details.stableName = stableCableName(port, tree.devices);
    const std::string name = deviceName(port);
    if (!name.empty()) {
        addUsbIdentity(details, name, tree.system);
    }
    return details;
}

}  // namespace ferrolink
