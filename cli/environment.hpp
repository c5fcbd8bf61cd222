#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "doctor/doctor_system.hpp"
#include "link/cable_details.hpp"
#include "link/clock.hpp"
#include "link/link_context.hpp"

namespace ferrolink::cli {

/// Where the technician sits: standard input, output and error, and which of them are terminals.
struct Console {
    std::istream* in = nullptr;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    /// Standard input is a terminal: someone can press Enter after a power cycle.
    bool inIsTerminal = false;
    /// Standard error is a terminal: progress lines are drawn there.
    bool errIsTerminal = false;
    /// Columns of the terminal on standard error.
    int width = 80;
    /// The controlling terminal, for what the technician must see whatever standard error
    /// points at (the power-cycle question); none without one.
    std::ostream* terminal = nullptr;
    /// Discards what was typed at the terminal on standard input and not read yet; none when
    /// standard input is not a terminal.
    std::function<void()> discardTypedInput = {};
    /// The character set of the terminal has the check marks (✔, ✖): it is UTF-8.
    bool checkMarks = true;
};

/// What the commands need of the machine. The program gives the real one; the demo and the tests
/// give simulated radios.
struct Machine {
    /// The link of one cable: its port opener and clock. The backup folder and the progress
    /// callback are set by the command for each run.
    std::function<LinkContext(const std::string& port)> link;
    /// Where backups and reports go: the folder the window uses too.
    std::filesystem::path backupFolder;
    /// Where the record of a write goes when it cannot be saved beside its backup: the user's
    /// state folder ("$XDG_STATE_HOME/ferrolink", by default "$HOME/.local/state/ferrolink").
    std::filesystem::path fallbackFolder;
    /// The entry names of "/dev", for cable discovery.
    std::function<std::vector<std::string>()> deviceNames;
    /// The time plan files are saved at.
    Clock* clock = nullptr;
    /// Where the demo makes the folder of its simulated radio's files.
    std::filesystem::path scratchFolder;
    /// What tells a cable apart: its stable name, USB ids and serial number; none when unset.
    std::function<CableDetails(const RadioPort& port)> describeCable;
    /// The machine the cable doctor examines: its files, this user, the brief open of a device.
    std::function<doctor::DoctorSystem()> doctorSystem;
};

/// Everything a command runs against; `programName` is how the program was started, for the
/// commands it prints.
struct Environment {
    Console console;
    Machine machine;
    std::string programName = "ferrolink-cli";
};

/// The real machine: the process's standard streams, POSIX serial ports, the system clock,
/// "$HOME/Documents/Norix Radio Backups", the user's state folder, "/dev" and the system's
/// temporary folder.
Environment systemEnvironment(std::string programName);

}  // namespace ferrolink::cli
