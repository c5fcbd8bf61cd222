#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "doctor/cable_check.hpp"
#include "link/link_context.hpp"
#include "workspace/file_chooser.hpp"

namespace ferrolink {

/// The cable doctor's checks of the cable at a path; the radio on it is asked when a link is
/// given.
using CableChecker = std::function<doctor::CableReport(const std::string& port,
                                                       const std::optional<LinkContext>& radio)>;

/// What the workspace needs from the machine it runs on. The program supplies the real machine,
/// the demo its simulated cables, tests their own.
struct WorkspaceEnvironment {
    /// Port opener, clock and backup folder of every radio operation. The workspace adds its own
    /// progress callback.
    LinkContext radio;
    /// The names of the entries of the device folder (e.g. "ttyUSB0"); empty when it cannot be
    /// listed.
    std::function<std::vector<std::string>()> deviceNames;
    /// Resets a cable (open, configure with the DTR/RTS pulse, flush, close); throws on failure.
    std::function<void(const std::string& path)> releaseCable;
    /// The plan commands' dialogs; must outlive the workspace.
    FileChooser* files = nullptr;
    /// The device folder that deviceNames lists, watched for cables coming and going and looked
    /// in for their stable names; empty for none (simulated cables).
    std::filesystem::path deviceFolder;
    /// "Cable Check": the checks of one cable; none where there is nothing to check.
    CableChecker checkCable;

    /// The real machine: POSIX serial ports, the system clock, the backup folder in the user's
    /// Documents, the entries of "/dev" and the real cable release, with the given dialogs.
    static WorkspaceEnvironment system(FileChooser& files);
};

}  // namespace ferrolink
