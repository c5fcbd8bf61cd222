#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ferrolink::doctor {

/// Who runs the checks: the user and the groups of this login session.
struct UserIdentity {
    unsigned uid = 0;
    std::string name;
    /// The primary group and the supplementary groups the session has now; a group joined in
    /// the group file after login is not among them.
    std::vector<unsigned> sessionGroups;

    /// The user of this process.
    static UserIdentity current();
};

/// What a brief open of a device shows: the errno of a refused open (0 when it opened), and the
/// kernel's low-latency flag where the driver tells it.
struct OpenProbe {
    int error = 0;
    std::optional<bool> lowLatency;
};

/// The machine the checks look at. Every file is read below `root`: "proc", "sys", "dev", the
/// group file "etc/group", udev's rules and device data; tests give a fake tree.
struct DoctorSystem {
    std::filesystem::path root = "/";
    UserIdentity user;
    /// This process, whose own opens are not another program's.
    int ownPid = 0;
    /// Opens the device without waiting for carrier or becoming its controlling terminal, reads
    /// its serial settings and closes it again; nothing is sent. Unset: the device is not opened.
    std::function<OpenProbe(const std::string& path)> probe;

    /// A path of the system below the root: file("/etc/group").
    std::filesystem::path file(const std::filesystem::path& path) const {
        return root / path.relative_path();
    }

    /// The machine itself, as this process's user.
    static DoctorSystem current();
};

}  // namespace ferrolink::doctor
