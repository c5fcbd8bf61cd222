/*
 * Supplies the real machine to the checks. It provides the effective user with the primary and
 * supplementary groups of this process, this process's id, and a probe that briefly opens a device
 * to read its low-latency flag. The root is "/", so file paths map onto the live system.
 */
#include "doctor/doctor_system.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#if defined(__linux__)
#include <linux/serial.h>
#endif

namespace ferrolink::doctor {

namespace {

// Falls back to the numeric uid as text when the password database has no entry.
std::string userName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

OpenProbe probeDevice(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for carrier, and O_NOCTTY keeps the device from
    // becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // The flag stays unknown when the open fails; callers read the errno, for example EBUSY.
        return {errno, std::nullopt};
    }
    OpenProbe probe;
#if defined(__linux__)
    serial_struct settings{};
    if (::ioctl(fd, TIOCGSERIAL, &settings) == 0) {
        probe.lowLatency = (settings.flags & ASYNC_LOW_LATENCY) != 0;
    }
#endif
    ::close(fd);
    return probe;
}

}  // namespace

UserIdentity UserIdentity::current() {
    UserIdentity user;
    user.uid = ::geteuid();
    user.name = userName(::geteuid());
    // The effective group goes first; getgroups may list it again, and a duplicate does not change
    // any membership test.
    user.sessionGroups.push_back(::getegid());
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, groups.data());
        for (int index = 0; index < got; ++index) {
            user.sessionGroups.push_back(groups[static_cast<std::size_t>(index)]);
        }
    }
    return user;
}

DoctorSystem DoctorSystem::current() {
    return {"/", UserIdentity::current(), static_cast<int>(::getpid()), probeDevice};
}

}  // namespace ferrolink::doctor
