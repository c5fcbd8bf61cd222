#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ferrolink {

/// A process that has a serial device open.
struct CableHolder {
    int pid = 0;
    /// The process's command name, printable ASCII; empty when this user may not read it.
    std::string command;

    bool operator==(const CableHolder&) const = default;
};

/// Where the holders are looked for: the root of the file system whose "proc" and "dev" are read
/// ("/" on the machine itself; a fake tree in tests), and the process to leave out (the caller's
/// own, whose open of the device is not another program's).
struct HolderSearch {
    std::filesystem::path root = "/";
    int excludedPid = 0;
};

/// `devicePath` as the kernel names the device inside `root`, every link (a stable name under
/// "/dev/serial/by-id") resolved: "/dev/ttyUSB0". Empty when there is no such file.
std::string kernelDevicePath(const std::string& devicePath,
                             const std::filesystem::path& root = "/");

/// The processes that have `devicePath` (e.g. "/dev/ttyUSB0", or a link to it) open, in PID
/// order: those with an open descriptor on the device in "proc/PID/fd", and those holding a lock
/// on it in "proc/locks", which also shows the processes of other users whose descriptors cannot
/// be read. Empty when none can be found.
std::vector<CableHolder> cableHolders(const std::string& devicePath, const HolderSearch& search);

/// One holder as a person reads it: "minicom (PID 4242)", or "a process of another user
/// (PID 4242)" when its command name cannot be read; several joined by ", " and " and ".
std::string holderText(const std::vector<CableHolder>& holders);

}  // namespace ferrolink
