#pragma once

#include <filesystem>

#include "link/clock.hpp"
#include "link/progress.hpp"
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

    /// Tells `progress`, if there is one.
    void report(ProgressPhase phase, int done, int total) const {
        if (progress) {
            progress(Progress{phase, done, total});
        }
    }

    /// POSIX serial ports, the system clock and "$HOME/Documents/Norix Radio Backups".
    static const LinkContext& system();
};

}  // namespace ferrolink
