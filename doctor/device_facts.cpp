/*
 * Gathers what the system shows of a serial device without opening it, reading every file below
 * the system root. It resolves the given path to the kernel's device path, takes the node's mode,
 * owner and group from stat, and takes the cable details. It then adds the driver from the sysfs
 * link, udev properties and tags from udev's database entry, which it finds through the "dev"
 * number in sysfs, and the access control list from the node's extended attribute. The list's
 * binary value is decoded by a parser that callers can also use directly.
 */
#include "doctor/device_facts.hpp"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "link/cable_holders.hpp"

namespace ferrolink::doctor {

namespace fs = std::filesystem;

namespace {

// Empty when the file is missing or unreadable.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

/// udev's database entry of a device ("run/udev/data/c188:0"): "E:KEY=VALUE" for a property,
/// "G:" or "Q:" for a tag.
void addUdevData(DeviceFacts& facts, const fs::path& file) {
    // The key runs from after "E:" to the first '=', so "E:ID_MM_DEVICE_IGNORE=1" gives
    // ID_MM_DEVICE_IGNORE → "1". A later line with the same key overwrites the earlier value, and
    // a repeated tag is kept once.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("E:")) {
            const auto equals = line.find('=');
            if (equals != std::string::npos) {
                facts.udevProperties[line.substr(2, equals - 2)] = line.substr(equals + 1);
            }
        } else if (line.starts_with("G:") || line.starts_with("Q:")) {
            const std::string tag = line.substr(2);
            if (std::find(facts.udevTags.begin(), facts.udevTags.end(), tag) ==
                facts.udevTags.end()) {
                facts.udevTags.push_back(tag);
            }
        }
    }
}

// Walks from the last byte down, so the first byte ends least significant. For example, the bytes
// 02 00 00 00 give 2.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t index = size; index-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + index]);
    }
    return value;
}

// getxattr returns -1 when there is no such attribute or the value exceeds the 1024-byte buffer;
// either case gives an empty list.
std::vector<AccessEntry> readAccessList(const fs::path& file) {
    std::string value(1024, '\0');
    const ssize_t size =
        ::getxattr(file.c_str(), "system.posix_acl_access", value.data(), value.size());
    if (size <= 0) {
        return {};
    }
    value.resize(static_cast<std::size_t>(size));
    return parseAccessList(value);
}

}  // namespace

std::vector<AccessEntry> parseAccessList(const std::string& value) {
    // A four-byte version (2), then entries of a 16-bit tag, 16-bit permissions, 32-bit id.
    constexpr std::size_t header = 4;
    constexpr std::size_t entrySize = 8;
    // Any other version, or a length that leaves a partial entry, yields an empty list rather than
    // a partial one.
    if (value.size() < header || littleEndian(value, 0, 4) != 2 ||
        (value.size() - header) % entrySize != 0) {
        return {};
    }
    std::vector<AccessEntry> entries;
    for (std::size_t at = header; at < value.size(); at += entrySize) {
        AccessEntry entry;
        switch (littleEndian(value, at, 2)) {
            case 0x01:
                entry.tag = AccessEntry::Tag::owner;
                break;
            case 0x02:
                entry.tag = AccessEntry::Tag::user;
                break;
            case 0x04:
                entry.tag = AccessEntry::Tag::owningGroup;
                break;
            case 0x08:
                entry.tag = AccessEntry::Tag::group;
                break;
            case 0x10:
                entry.tag = AccessEntry::Tag::mask;
                break;
            case 0x20:
                entry.tag = AccessEntry::Tag::other;
                break;
            default:
                // One unknown tag discards the whole list.
                return {};
        }
        entry.permissions = littleEndian(value, at + 2, 2);
        entry.id = littleEndian(value, at + 4, 4);
        entries.push_back(entry);
    }
    return entries;
}

DeviceFacts deviceFacts(const std::string& path, const DoctorSystem& system) {
    DeviceFacts facts;
    facts.kernelPath = kernelDevicePath(path, system.root);
    // With no such file, only the given path is kept and present stays false.
    if (facts.kernelPath.empty()) {
        facts.details.path = path;
        return facts;
    }
    const fs::path node = system.file(facts.kernelPath);
    struct stat status {};
    // A failed stat leaves present false and mode, owner and group at 0, but the other facts are
    // still gathered.
    if (::stat(node.c_str(), &status) == 0) {
        facts.present = !S_ISDIR(status.st_mode);
        facts.mode = status.st_mode & 07777;
        facts.owner = status.st_uid;
        facts.group = status.st_gid;
    }
    facts.details =
        describeCable(RadioPort{facts.kernelPath}, {system.file("/dev"), system.file("/sys")});
    // Overrides the path that describeCable filled, so messages show the path as the user gave it.
    facts.details.path = path;
    const std::string name = fs::path(facts.kernelPath).filename().string();
    const fs::path classFolder = system.file("/sys/class/tty") / name;
    std::error_code error;
    const fs::path driver = fs::read_symlink(classFolder / "device" / "driver", error);
    if (!error) {
        facts.driver = driver.filename().string();
    }
    // For example, "188:0" leads to the udev data file "c188:0".
    const std::string number = firstLine(classFolder / "dev");
    if (!number.empty()) {
        addUdevData(facts, system.file("/run/udev/data") / ("c" + number));
    }
    facts.accessList = readAccessList(node);
    return facts;
}

}  // namespace ferrolink::doctor
