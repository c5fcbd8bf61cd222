#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/environment.hpp"
#include "cli/progress_board.hpp"
#include "link/link_context.hpp"

namespace ferrolink::cli {

/// One cable of a command, the folder its radio's files go to, and the folder a write's record
/// goes to when it cannot be saved there (none when the command has none).
struct Cable {
    std::string port;
    std::filesystem::path folder;
    std::filesystem::path fallbackFolder = {};

    bool operator==(const Cable&) const = default;
};

/// The cables of `ports`, in the order given. With one cable its files go to `backupFolder`
/// itself, beside the window's; with several, each cable's go to a subfolder named after its
/// device: its path below /dev with "-" for "/" ("ttyUSB0" for "/dev/ttyUSB0", "pts-3" for
/// "/dev/pts/3"), or the file name of a path elsewhere. So radios read in the same second never
/// compete for one file name. Each cable's fallback folder is `fallbackFolder`, or its subfolder
/// of the same name, alike. Throws UsageError when no port is given, a port is given twice (also
/// under another name of the same device), or two ports would share a folder.
std::vector<Cable> cablesOf(const std::vector<std::string>& ports,
                            const std::filesystem::path& backupFolder,
                            const std::filesystem::path& fallbackFolder = {});

/// The work on one cable: its position in the list and the link to use. Must not throw.
using CableWork = std::function<void(std::size_t index, const LinkContext& link)>;

/// Runs `work` on every cable at once, one thread per cable, each with the machine's link for
/// its port, its own backup folder and its own line on `board`, all with one set of room claims
/// (their records may share a file system); returns when every cable is done.
void onEveryCable(const std::vector<Cable>& cables, const Machine& machine, ProgressBoard& board,
                  const CableWork& work);

}  // namespace ferrolink::cli
