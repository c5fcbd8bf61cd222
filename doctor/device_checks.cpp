/*
 * Decides whether the current user may open a serial device for reading and writing, and phrases
 * the device and permission findings. Access follows the kernel's order: root always, then the
 * access control list when there is one, then the owner, group or other mode bits. The session
 * groups come from the user identity, while the group file is read only to name the group and to
 * spot a membership that this login session lacks. A refused permission picks one of three
 * reasons, each with its own advice.
 */
#include "doctor/device_checks.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ferrolink::doctor {

namespace {

// Read (4) plus write (2) in one three-bit rwx class.
constexpr unsigned readWrite = 6;

/// One line of the group file: "dialout:x:20:alice,bob".
struct GroupEntry {
    std::string name;
    unsigned gid = 0;
    std::vector<std::string> members;
};

// Returns the first group file line whose third field is the gid as decimal text. If the file is
// missing or no line matches, it returns nullopt. For example, "dialout:x:20:alice,bob" with gid
// 20 gives name dialout and members alice and bob. For "dialout:x:20:", getline yields only three
// fields, so the member list stays empty.
std::optional<GroupEntry> groupEntry(const DoctorSystem& system, unsigned gid) {
    std::ifstream in(system.file("/etc/group"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, ':');) {
            fields.push_back(field);
        }
        if (fields.size() < 3 || fields[2] != std::to_string(gid)) {
            continue;
        }
        GroupEntry entry{fields[0], gid, {}};
        if (fields.size() > 3) {
            std::istringstream members(fields[3]);
            for (std::string member; std::getline(members, member, ',');) {
                entry.members.push_back(member);
            }
        }
        return entry;
    }
    return std::nullopt;
}

bool inSession(const UserIdentity& user, unsigned gid) {
    return std::find(user.sessionGroups.begin(), user.sessionGroups.end(), gid) !=
           user.sessionGroups.end();
}

// Only the low three bits count, and both read and write must be set: 06 and 07 pass, 04 does not.
bool grants(unsigned permissions) {
    return (permissions & readWrite) == readWrite;
}

/// The access the list gives the user, as the kernel decides it: the owner's entry, a named
/// user's (within the mask), any of the session's groups (within the mask), or everyone's.
bool accessListGrants(const std::vector<AccessEntry>& list, const DeviceFacts& facts,
                      const UserIdentity& user) {
    // Without a mask entry, 07 leaves named and group entries unnarrowed.
    unsigned mask = 07;
    for (const AccessEntry& entry : list) {
        if (entry.tag == AccessEntry::Tag::mask) {
            mask = entry.permissions;
        }
    }
    // The owner entry is not narrowed by the mask, and an owner is judged by it alone.
    if (facts.owner == user.uid) {
        for (const AccessEntry& entry : list) {
            if (entry.tag == AccessEntry::Tag::owner) {
                return grants(entry.permissions);
            }
        }
    }
    for (const AccessEntry& entry : list) {
        if (entry.tag == AccessEntry::Tag::user && entry.id == user.uid) {
            return grants(entry.permissions & mask);
        }
    }
    // Once any group entry matches, the everyone entry is never consulted, even if none of the
    // matched entries grants access.
    bool groupMatched = false;
    for (const AccessEntry& entry : list) {
        const bool owning =
            entry.tag == AccessEntry::Tag::owningGroup && inSession(user, facts.group);
        const bool named = entry.tag == AccessEntry::Tag::group && inSession(user, entry.id);
        if (owning || named) {
            groupMatched = true;
            if (grants(entry.permissions & mask)) {
                return true;
            }
        }
    }
    if (groupMatched) {
        return false;
    }
    for (const AccessEntry& entry : list) {
        if (entry.tag == AccessEntry::Tag::other) {
            return grants(entry.permissions);
        }
    }
    return false;
}

// Shifting the mode brings one class into the low bits, which grants reads. For example, with mode
// 0660 and the device's group in the session, 0660>>3 is 066, which grants; as other, 0660 gives
// 0, which refuses.
bool mayOpen(const DeviceFacts& facts, const UserIdentity& user) {
    if (user.uid == 0) {
        return true;
    }
    if (!facts.accessList.empty()) {
        return accessListGrants(facts.accessList, facts, user);
    }
    if (facts.owner == user.uid) {
        return grants(facts.mode >> 6);
    }
    if (inSession(user, facts.group)) {
        return grants(facts.mode >> 3);
    }
    return grants(facts.mode);
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

}  // namespace

// Adds the kernel path only when it differs from the given path, for example a stable name that
// resolved to /dev/ttyUSB0. It adds the stable name only when it differs again. The low-latency
// part appears only when a probe read it.
CableCheck deviceCheck(const DeviceFacts& facts, std::optional<bool> lowLatency) {
    const CableDetails& details = facts.details;
    if (!facts.present) {
        return {"device", Finding::cableFault, "No device " + details.path,
                "Plug the programming cable in (or in again), then choose a cable that "
                "\"ferrolink-cli ports\" lists."};
    }
    std::vector<std::string> parts;
    if (facts.kernelPath != details.path) {
        parts.push_back(facts.kernelPath);
    }
    if (!details.stableName.empty() && details.stableName != details.path) {
        parts.push_back(details.stableName);
    }
    parts.push_back(facts.driver.empty() ? "driver unknown" : "driver " + facts.driver);
    if (!details.vendorId.empty() || !details.productId.empty()) {
        parts.push_back("USB " + details.vendorId + ":" + details.productId);
    }
    if (!details.serialNumber.empty()) {
        parts.push_back("serial " + details.serialNumber);
    }
    if (lowLatency) {
        parts.push_back(*lowLatency ? "low latency on" : "low latency off");
    }
    return {"device", Finding::passed, "Device " + details.path + ": " + joined(parts, ", "), {}};
}

// On success, names the route when it is not ownership. It says "access control list" when the
// list exists and neither owner nor session group applies, and it names the group when the session
// has it.
CableCheck permissionCheck(const DeviceFacts& facts, const DoctorSystem& system) {
    const UserIdentity& user = system.user;
    const auto group = groupEntry(system, facts.group);
    const std::string groupName = group ? group->name : std::to_string(facts.group);
    const bool listed = !facts.accessList.empty();
    if (mayOpen(facts, user)) {
        std::string how = "This user may open it";
        if (listed && facts.owner != user.uid && !inSession(user, facts.group)) {
            how += " (access control list)";
        } else if (facts.owner != user.uid && inSession(user, facts.group)) {
            how += " (group " + groupName + ")";
        }
        return {"permission", Finding::passed, how, {}};
    }
    const std::string refused = "This user (" + user.name + ") may not open it";
    // Read from the mode bits even when an access control list decides access, so the group advice
    // can still apply.
    const bool groupMayOpen = grants(facts.mode >> 3);
    // The group file lists the user, but the session groups lack it, so only a new login helps.
    if (group && groupMayOpen &&
        std::find(group->members.begin(), group->members.end(), user.name) !=
            group->members.end()) {
        return {"permission", Finding::cableFault,
                refused + ": " + user.name + " is in group " + groupName +
                    " in the group file, but not yet in this login session",
                "Log out and log in again (or restart the computer), then check again."};
    }
    const std::string listSays =
        "its access control list does not give " + user.name + " read and write";
    if (groupMayOpen) {
        return {
            "permission", Finding::cableFault,
            refused + ": it is open to group " + groupName + ", which " + user.name + " is not in" +
                (listed ? "; " + listSays : ""),
            "sudo usermod -aG " + groupName + " " + user.name + ", then log out and log in again."};
    }
    // Reached when the group bits do not grant read and write, so adding the user to the group
    // would not help.
    return {"permission", Finding::cableFault, refused + (listed ? ": " + listSays : ""),
            "Ask the administrator to give " + user.name + " read and write access to " +
                facts.kernelPath + "."};
}

}  // namespace ferrolink::doctor
