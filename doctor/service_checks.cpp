/*
 * Looks at system services that can interfere with a serial adapter. Running process names come
 * from the numeric folders of proc. The modem manager check combines those names with the device's
 * udev ignore property. The Braille check reads the udev rule files in effect, keeping one file
 * per name from the folder of highest precedence, and searches their uncommented lines for the
 * adapter's USB vendor and product ids. All files are read below the system root.
 */
#include "doctor/service_checks.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <system_error>

namespace ferrolink::doctor {

namespace fs = std::filesystem;

namespace {

/// The process name of the modem manager and the rule files of the Braille display service.
constexpr std::string_view modemManagerCommand = "ModemManager";
constexpr std::string_view brailleRuleName = "brltty";

/// udev's rule folders, from the highest precedence: a file in an earlier folder replaces the
/// file of the same name in a later one.
constexpr std::array<std::string_view, 4> ruleFolders{"/etc/udev/rules.d", "/run/udev/rules.d",
                                                      "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};

// Accepts one to eight hex digits, so the value fits an unsigned. Text with other characters after
// the digits is rejected, and stoul's exceptions become nullopt. For example, "0403" gives 0x403.
std::optional<unsigned> hexValue(const std::string& text) {
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 16);
        return used == text.size() ? std::optional<unsigned>(static_cast<unsigned>(value))
                                   : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Whether one rule line matches the USB ids, written as
/// ATTRS{idVendor}=="0403", ATTRS{idProduct}=="6001" or as ENV{PRODUCT}=="403/6001/*".
bool ruleClaims(const std::string& line, unsigned vendor, unsigned product) {
    static const std::regex vendorPattern(R"(idVendor\}==\"([0-9A-Fa-f]+)\")");
    static const std::regex productPattern(R"(idProduct\}==\"([0-9A-Fa-f]+)\")");
    static const std::regex productEnvPattern(R"(PRODUCT\}==\"([0-9A-Fa-f]+)/([0-9A-Fa-f]+)/)");
    std::smatch vendorMatch;
    std::smatch productMatch;
    // Both attributes must be on the same line; a vendor match alone falls through to the PRODUCT
    // form.
    if (std::regex_search(line, vendorMatch, vendorPattern) &&
        std::regex_search(line, productMatch, productPattern)) {
        return hexValue(vendorMatch[1]) == vendor && hexValue(productMatch[1]) == product;
    }
    if (std::regex_search(line, productMatch, productEnvPattern)) {
        // For example, "403/6001/" gives vendor 0x403 and product 0x6001, with no leading zeros
        // needed.
        return hexValue(productMatch[1]) == vendor && hexValue(productMatch[2]) == product;
    }
    return false;
}

bool fileClaims(const fs::path& file, unsigned vendor, unsigned product) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto start = line.find_first_not_of(" \t");
        // Blank lines and lines whose first non-blank character is '#' are skipped; the first
        // claiming line ends the search.
        if (start != std::string::npos && line[start] != '#' && ruleClaims(line, vendor, product)) {
            return true;
        }
    }
    return false;
}

/// The rule files in effect, by name: the one of the folder with the highest precedence, as the
/// path the system knows it by.
std::map<std::string, fs::path> effectiveRules(const DoctorSystem& system) {
    std::map<std::string, fs::path> rules;
    for (const std::string_view folder : ruleFolders) {
        std::error_code error;
        for (fs::directory_iterator entry(system.file(folder), error), end; !error && entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            // Folders are visited from highest precedence, so a name already present is never
            // replaced.
            if (name.ends_with(".rules") && !rules.contains(name)) {
                // Stored without the root, so the fault names the path the system uses; callers
                // add the root when reading.
                rules[name] = fs::path(folder) / name;
            }
        }
    }
    return rules;
}

}  // namespace

std::set<std::string> runningCommands(const DoctorSystem& system) {
    std::set<std::string> commands;
    std::error_code error;
    for (fs::directory_iterator entry(system.file("/proc"), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Only all-digit names are process folders, which skips entries such as "self".
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        std::ifstream in(entry->path() / "comm");
        std::string command;
        if (std::getline(in, command)) {
            commands.insert(command);
        }
    }
    return commands;
}

CableCheck modemManagerCheck(const DeviceFacts& facts, const std::set<std::string>& running,
                             const DoctorSystem& system) {
    // The tag counts only when its value is exactly "1".
    const auto tag = facts.udevProperties.find("ID_MM_DEVICE_IGNORE");
    const bool ignored = tag != facts.udevProperties.end() && tag->second == "1";
    if (!running.contains(std::string(modemManagerCommand))) {
        std::error_code error;
        // Only "/usr/sbin/ModemManager" is looked for; installed or not, the check passes.
        const bool installed =
            fs::exists(system.file("/usr/sbin") / std::string(modemManagerCommand), error);
        return {"modem_manager",
                Finding::passed,
                installed ? "The modem manager is installed but not running"
                          : "No modem manager is running",
                {}};
    }
    if (ignored) {
        return {"modem_manager",
                Finding::passed,
                "The modem manager runs and leaves this adapter alone (ignore tag set)",
                {}};
    }
    return {"modem_manager", Finding::cableFault,
            "The modem manager runs and this adapter has no ignore tag: it may send its own "
            "probes to the radio when the cable is plugged in",
            "Install Ferrolink's package (its udev rule sets the tag), then plug the cable in "
            "again; or stop the modem manager: sudo systemctl stop ModemManager"};
}

CableCheck brailleCheck(const DeviceFacts& facts, const DoctorSystem& system) {
    const CableCheck clear{
        "braille", Finding::passed, "No Braille display service claims this adapter", {}};
    const auto vendor = hexValue(facts.details.vendorId);
    const auto product = hexValue(facts.details.productId);
    // Without parseable USB ids there is nothing to match, so the check passes.
    if (!vendor || !product) {
        return clear;
    }
    for (const auto& [name, path] : effectiveRules(system)) {
        // Any rule file whose name contains "brltty" counts, whatever else the name holds.
        if (name.find(brailleRuleName) == std::string::npos) {
            continue;
        }
        // A rule masked by a link to /dev/null, or emptied, claims nothing.
        if (fileClaims(system.file(path), *vendor, *product)) {
            return {"braille", Finding::cableFault,
                    "A Braille display service claims this adapter (" + path.string() +
                        "): the serial device can vanish as soon as the cable is plugged in",
                    "If no Braille display is used on this computer, remove the service (sudo "
                    "apt-get remove brltty), then plug the cable in again."};
        }
    }
    return clear;
}

}  // namespace ferrolink::doctor
