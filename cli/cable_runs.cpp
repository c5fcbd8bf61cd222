/*
 * Turns the --port list into Cable entries and runs one command's work on all of them in parallel.
 * cablesOf rejects ports that name no device, repeated ports and ports whose folder names collide.
 * With several cables, each backup and fallback folder gets a subfolder named after the device.
 * onEveryCable gives each cable its own link, progress line and folder, with one shared
 * RoomClaims, then starts one thread per cable.
 */
#include "cli/cable_runs.hpp"

#include <algorithm>
#include <set>
#include <thread>

#include "cli/failure.hpp"
#include "cli/run_output.hpp"
#include "cli/same_device.hpp"

namespace ferrolink::cli {

namespace {

/// The name of a cable's own folder: its device path below /dev with "-" for "/" ("ttyUSB0",
/// "pts-3", "serial-by-id-usb-..."), or the file name of a path elsewhere.
std::string folderName(const std::string& port) {
    const std::filesystem::path path(port);
    // For "/dev/serial/by-id/x" this gives "serial/by-id/x", which becomes "serial-by-id-x". For
    // "/tmp/cable" it starts with "..", so the file name "cable" is used instead.
    const std::filesystem::path below = path.lexically_relative("/dev");
    if (path.is_absolute() && !below.empty() && *below.begin() != "..") {
        std::string name = below.string();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }
    return path.filename().string();
}

}  // namespace

std::vector<Cable> cablesOf(const std::vector<std::string>& ports,
                            const std::filesystem::path& backupFolder,
                            const std::filesystem::path& fallbackFolder) {
    if (ports.empty()) {
        throw UsageError("Name the programming cable with --port.");
    }
    requireDistinctDevices(ports);
    std::set<std::string> paths;
    std::set<std::string> devices;
    std::vector<Cable> cables;
    for (const std::string& port : ports) {
        const std::string device = folderName(port);
        // "/dev" itself gives ".", and a path that ends without a file name gives "".
        if (device.empty() || device == "." || device == "..") {
            throw UsageError("--port " + shellQuoted(port) + " does not name a device.");
        }
        // This catches the same string given twice. Two names for one device are left to
        // requireDistinctDevices above.
        if (!paths.insert(port).second) {
            throw UsageError("--port " + shellQuoted(port) + " is given more than once.");
        }
        // For example, "/dev/ttyUSB0" and "/tmp/ttyUSB0" would both use the folder "ttyUSB0".
        if (!devices.insert(device).second) {
            throw UsageError("Two cables are named " + device +
                             "; their files would share one folder.");
        }
        const auto folderOf = [&](const std::filesystem::path& folder) {
            // An empty folder stays empty, so a command without a fallback gets none for any of
            // its cables.
            return folder.empty() || ports.size() == 1 ? folder : folder / device;
        };
        cables.push_back({port, folderOf(backupFolder), folderOf(fallbackFolder)});
    }
    return cables;
}

void onEveryCable(const std::vector<Cable>& cables, const Machine& machine, ProgressBoard& board,
                  const CableWork& work) {
    // A single set of claims is shared by every link, because the cables' records may land on the
    // same file system.
    const auto claims = std::make_shared<RoomClaims>();
    std::vector<LinkContext> links;
    links.reserve(cables.size());
    for (std::size_t index = 0; index < cables.size(); ++index) {
        LinkContext link = machine.link(cables[index].port);
        link.backupFolder = cables[index].folder;
        link.roomClaims = claims;
        link.progress = board.callback(index, *link.clock);
        links.push_back(std::move(link));
    }
    // The jthreads are declared after links and destroyed first, so each one joins while links and
    // work are still alive. An exception leaving work ends the program through std::terminate.
    std::vector<std::jthread> threads;
    threads.reserve(cables.size());
    for (std::size_t index = 0; index < cables.size(); ++index) {
        threads.emplace_back([&work, &links, index] { work(index, links[index]); });
    }
}

}  // namespace ferrolink::cli
