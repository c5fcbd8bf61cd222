#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doctor/doctor_system.hpp"
#include "support/fake_device_tree.hpp"

namespace ferrolink::test_support {

/// A fake machine for the cable doctor: "dev" and "sys" with USB adapters, "proc" with processes
/// and their open descriptors, the group file, udev's device data and rule folders.
class FakeSystem {
public:
    FakeSystem() {
        std::filesystem::create_directories(root() / "proc");
        std::filesystem::create_directories(root() / "etc");
    }

    const std::filesystem::path& root() const { return devices_.root(); }

    /// The device `name` (mode 0660) on a USB adapter with these ids, served by `driver`, with
    /// the device number `number` ("188:0") that udev files its data under.
    void addCable(const std::string& name, const std::string& vendor, const std::string& product,
                  const std::string& driver = "ftdi_sio", const std::string& number = "188:0") {
        devices_.addDevice(name);
        std::filesystem::permissions(devices_.devices() / name, std::filesystem::perms(0660));
        devices_.addUsbAdapter(name, vendor, product, "FL" + name);
        const auto classFolder = devices_.system() / "class" / "tty" / name;
        const auto drivers = devices_.system() / "bus" / "usb-serial" / "drivers" / driver;
        std::filesystem::create_directories(drivers);
        std::filesystem::create_directory_symlink(drivers, classFolder / "device" / "driver");
        write("sys/class/tty/" + name + "/dev", number + "\n");
    }

    /// A process with its command name (none: a process of another user, whose details cannot
    /// be read) and a descriptor on each of `openPaths` (as the kernel shows them, "/dev/...").
    void addProcess(int pid, const std::string& command,
                    const std::vector<std::string>& openPaths = {}) {
        const auto folder = root() / "proc" / std::to_string(pid);
        std::filesystem::create_directories(folder / "fd");
        if (!command.empty()) {
            write("proc/" + std::to_string(pid) + "/comm", command + "\n");
        }
        int fd = 3;
        for (const std::string& path : openPaths) {
            std::filesystem::create_symlink(path, folder / "fd" / std::to_string(fd++));
        }
    }

    /// A lock of `pid` on the device `name` in "proc/locks", as the kernel lists it.
    void addLock(int pid, const std::string& name) {
        struct stat status {};
        ::stat((root() / "dev" / name).c_str(), &status);
        char line[160];
        std::snprintf(line, sizeof line, "1: FLOCK  ADVISORY  WRITE %d %02x:%02x:%llu 0 EOF\n", pid,
                      ::major(status.st_dev), ::minor(status.st_dev),
                      static_cast<unsigned long long>(status.st_ino));
        std::ofstream(root() / "proc" / "locks", std::ios::app) << line;
    }

    /// Writes `text` to the file at `relative` below the root, making its folders.
    void write(const std::string& relative, const std::string& text) {
        const auto file = root() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    /// The machine as the user `user` sees it, with no brief opens of devices.
    doctor::DoctorSystem system(doctor::UserIdentity user = {}) const {
        return {root(), std::move(user), 1, {}};
    }

    /// A user who owns nothing here and whose session has the groups `groups`.
    static doctor::UserIdentity stranger(std::vector<unsigned> groups = {}) {
        return {::geteuid() + 1000, "alice", std::move(groups)};
    }

private:
    FakeDeviceTree devices_;
};

}  // namespace ferrolink::test_support
