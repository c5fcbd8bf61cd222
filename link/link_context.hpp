#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "link/clock.hpp"
#include "link/progress.hpp"
#include "link/room_claims.hpp"
#include "link/serial_port.hpp"

namespace ferrolink {

/// What a radio operation needs from the machine: how to open a cable, what time it is, where
/// backups and reports go, and whom to tell how far it has got. Every radio operation takes one
/// explicitly: the program passes the real machine, tests and the demo the simulated radio and
/// its clock.
struct LinkContext {
    PortOpener openPort;
    Clock* clock = nullptr;
    std::filesystem::path backupFolder;
    /// Optional; told of every block and change of phase.
    ProgressCallback progress;
    /// Optional; the bytes free for this program in the file system holding a folder. Without
    /// it, the file system is asked.
    std::function<std::uintmax_t(const std::filesystem::path& folder)> freeSpace = {};
    /// Optional; shared by the operations of one run that write radios at once, so that the
    /// room each one's records need is counted with the others'. Without it, each operation
    /// counts only its own.
    std::shared_ptr<RoomClaims> roomClaims = {};

    /// Tells `progress`, if there is one.
    void report(ProgressPhase phase, int done, int total) const {
        if (progress) {
            progress(Progress{phase, done, total});
        }
    }

    /// POSIX serial ports, the system clock and "$HOME/Documents/Norix Radio Backups".
    static const LinkContext& system();
};

/// The user's home folder: $HOME, or the user database's entry without it.
std::filesystem::path homeFolder();

}  // namespace ferrolink
