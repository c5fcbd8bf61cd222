#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ferrolink {

/// One cable serves one program at a time. A port takes the cable for itself as soon as it is
/// open: an advisory exclusive lock on the device (which every Ferrolink process, the window and
/// the command line alike, takes), the same lock on a file named after the device's major and
/// minor numbers in the system's lock folder (so that every node of one device, a second one made
/// with mknod among them, is one cable), and the terminal's exclusive mode where the driver
/// accepts it, so that other programs cannot open the cable either.

/// Takes the cable open on `fd`. Returns false when another open of the same device holds it
/// (in this process or another, under any name); anything else that fails is left to the port's
/// own calls. `numberLock` is set to the descriptor of the device-number lock file, or -1 when
/// there is none (not a device, or no lock folder that takes the file: the lock on the device
/// itself still holds).
bool holdCable(int fd, int& numberLock);

/// Gives the cable back before `fd` is closed: ends the terminal's exclusive mode, which would
/// otherwise outlive this open while another one keeps the terminal alive, and both locks.
void releaseCable(int fd, int numberLock);

/// The folder where the device-number locks are: the first of `candidates` that every user can
/// create files in (a folder writable by all, with the sticky bit), so that every user's process
/// picks the same one; empty when none is. By default /run/lock, /var/lock, then /tmp.
std::filesystem::path cableLockFolder(const std::vector<std::filesystem::path>& candidates = {
                                          "/run/lock", "/var/lock", "/tmp"});

/// The lock file's name for the device with `major` and `minor` numbers:
/// "ferrolink-cable-M-N.lock".
std::string cableLockName(unsigned major, unsigned minor);

}  // namespace ferrolink
