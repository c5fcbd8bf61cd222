#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "doctor/doctor_system.hpp"
#include "link/cable_details.hpp"

namespace ferrolink::doctor {

/// One entry of a device's POSIX access control list: a named user or group (or the owner, the
/// owning group, the mask, everyone else) and its read/write/execute bits.
struct AccessEntry {
    enum class Tag { owner, user, owningGroup, group, mask, other };
    Tag tag = Tag::other;
    unsigned id = 0;
    unsigned permissions = 0;
};

/// What the system shows of one serial device, read without opening it.
struct DeviceFacts {
    /// As the kernel names it, links resolved ("/dev/ttyUSB0"); empty when there is no such file.
    std::string kernelPath;
    /// A device (or file) is there, not a folder.
    bool present = false;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    /// Stable name, USB ids and serial number.
    CableDetails details;
    /// The kernel driver that serves it ("ftdi_sio"); empty when unknown.
    std::string driver;
    /// udev's properties of the device ("ID_MM_DEVICE_IGNORE" → "1") and its tags ("uaccess").
    std::map<std::string, std::string> udevProperties;
    std::vector<std::string> udevTags;
    /// The access control list, when the device has one.
    std::vector<AccessEntry> accessList;
};

/// The facts of the device at `path` (as the user gave it: "/dev/ttyUSB0" or a stable name).
DeviceFacts deviceFacts(const std::string& path, const DoctorSystem& system);

/// The entries of a "system.posix_acl_access" attribute's value; empty when it is not one.
std::vector<AccessEntry> parseAccessList(const std::string& value);

}  // namespace ferrolink::doctor
