#pragma once

#include <filesystem>

#include "link/clock.hpp"
#include "link/serial_port.hpp"

namespace ferrolink {

/// What a radio operation needs from the machine: how to open a cable, what time it is, and
/// where backups and reports go. The default is the real machine; tests put the simulated radio
/// and a virtual clock in its place.
struct LinkContext {
    PortOpener openPort;
    Clock* clock = nullptr;
    std::filesystem::path backupFolder;

    /// POSIX serial ports, the system clock and "$HOME/Documents/Norix Radio Backups".
    static const LinkContext& system();
};

}  // namespace ferrolink
