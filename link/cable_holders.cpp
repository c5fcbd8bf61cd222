#include "link/cable_holders.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

namespace ferrolink {

namespace fs = std::filesystem;

namespace {

/// The device node as the kernel names it in "proc/PID/fd" (links such as a stable name
/// resolved), and what stat says of it.
struct Node {
    std::string kernelPath;
    struct stat status {};
    bool known = false;
};

Node nodeOf(const std::string& devicePath, const fs::path& root) {
    Node node;
    node.kernelPath = kernelDevicePath(devicePath, root);
    if (!node.kernelPath.empty()) {
        const fs::path file = root / fs::path(node.kernelPath).relative_path();
        node.known = ::stat(file.c_str(), &node.status) == 0;
    }
    return node;
}

std::optional<int> pidOf(const std::string& name) {
    if (name.empty() || name.size() > 9 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(name);
}

bool descriptorIsNode(const fs::path& descriptor, const Node& node) {
    std::error_code error;
    const fs::path target = fs::read_symlink(descriptor, error);
    if (!error && target.string() == node.kernelPath) {
        return true;
    }
    // Another mount namespace can show the device under another path: the device number
    // decides. Only device files are looked at, so that no network file system is asked.
    struct stat status {};
    return !error && target.string().starts_with("/dev/") && node.known &&
           S_ISCHR(node.status.st_mode) && ::stat(descriptor.c_str(), &status) == 0 &&
           S_ISCHR(status.st_mode) && status.st_rdev == node.status.st_rdev;
}

bool holdsOpen(const fs::path& process, const Node& node) {
    std::error_code error;
    for (fs::directory_iterator entry(process / "fd", error), end; !error && entry != end;
         entry.increment(error)) {
        if (descriptorIsNode(entry->path(), node)) {
            return true;
        }
    }
    return false;
}

/// The PIDs of the locks on the node in "proc/locks": lines such as
/// "1: FLOCK  ADVISORY  WRITE 4242 00:05:1043 0 EOF", the device of the file system in hexadecimal
/// major:minor, then the node's inode number. Waiting locks ("->") hold nothing yet.
std::vector<int> lockingPids(const fs::path& locks, const Node& node) {
    std::vector<int> pids;
    if (!node.known) {
        return pids;
    }
    char key[64];
    std::snprintf(key, sizeof key, "%02x:%02x:%llu", ::major(node.status.st_dev),
                  ::minor(node.status.st_dev), static_cast<unsigned long long>(node.status.st_ino));
    std::ifstream in(locks);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) {
            words.push_back(word);
        }
        if (words.size() < 6 || words[1] == "->" || words[5] != key) {
            continue;
        }
        if (const auto pid = pidOf(words[4])) {
            pids.push_back(*pid);
        }
    }
    return pids;
}

/// The first line of "comm", with anything but printable ASCII shown as '?'.
std::string commandOf(const fs::path& process) {
    std::ifstream in(process / "comm");
    std::string command;
    if (!std::getline(in, command)) {
        return {};
    }
    std::replace_if(
        command.begin(), command.end(), [](char c) { return c < 0x20 || c > 0x7E; }, '?');
    return command;
}

}  // namespace

std::string kernelDevicePath(const std::string& devicePath, const fs::path& root) {
    std::error_code error;
    const fs::path top = fs::canonical(root, error);
    if (error) {
        return {};
    }
    // A relative path is taken from the working folder on the machine itself.
    fs::path given(devicePath);
    if (given.is_relative() && root == "/") {
        given = fs::absolute(given, error);
    }
    const fs::path resolved = fs::canonical(top / given.relative_path(), error);
    if (error) {
        return {};
    }
    const fs::path inside = resolved.lexically_relative(top);
    if (inside.empty() || *inside.begin() == "..") {
        return {};
    }
    return inside == "." ? "/" : ("/" / inside).string();
}

std::vector<CableHolder> cableHolders(const std::string& devicePath, const HolderSearch& search) {
    const Node node = nodeOf(devicePath, search.root);
    if (node.kernelPath.empty()) {
        return {};
    }
    const fs::path proc = search.root / "proc";
    std::map<int, CableHolder> found;
    std::error_code error;
    for (fs::directory_iterator entry(proc, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto pid = pidOf(entry->path().filename().string());
        if (pid && *pid != search.excludedPid && holdsOpen(entry->path(), node)) {
            found[*pid] = {*pid, {}};
        }
    }
    for (const int pid : lockingPids(proc / "locks", node)) {
        if (pid != search.excludedPid) {
            found[pid] = {pid, {}};
        }
    }
    std::vector<CableHolder> holders;
    for (auto& [pid, holder] : found) {
        holder.command = commandOf(proc / std::to_string(pid));
        holders.push_back(holder);
    }
    return holders;
}

std::string holderText(const std::vector<CableHolder>& holders) {
    std::string text;
    for (std::size_t index = 0; index < holders.size(); ++index) {
        if (index > 0) {
            text += index + 1 == holders.size() ? " and " : ", ";
        }
        const CableHolder& holder = holders[index];
        text += (holder.command.empty() ? "a process of another user" : holder.command) + " (PID " +
                std::to_string(holder.pid) + ")";
    }
    return text;
}

}  // namespace ferrolink
