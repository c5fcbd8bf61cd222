#include "link/cable_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#if __has_include(<sys/sysmacros.h>)
#include <sys/sysmacros.h>
#endif
#include <unistd.h>

#include <cerrno>

namespace ferrolink {

namespace {

/// Opens the lock file at `path` for the lock alone, creating it when missing. An existing file is
/// opened without O_CREAT, which a shared sticky folder refuses for another user's file. Never
/// follows a link nor waits on a FIFO planted at the name; -1 when it cannot be had.
int openLockFile(const std::filesystem::path& path) {
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(path.c_str(), flags);
        }
    }
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::filesystem::path cableLockFolder(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& folder : candidates) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
            (status.st_mode & (S_IWOTH | S_ISVTX)) == (S_IWOTH | S_ISVTX)) {
            return folder;
        }
    }
    return {};
}

std::string cableLockName(unsigned major, unsigned minor) {
    return "ferrolink-cable-" + std::to_string(major) + "-" + std::to_string(minor) + ".lock";
}

bool holdCable(int fd, int& numberLock) {
    numberLock = -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return false;
    }
    struct stat device {};
    static const std::filesystem::path folder = cableLockFolder();
    if (::fstat(fd, &device) == 0 && S_ISCHR(device.st_mode) && !folder.empty()) {
        numberLock =
            openLockFile(folder / cableLockName(major(device.st_rdev), minor(device.st_rdev)));
        if (numberLock >= 0 && ::flock(numberLock, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(numberLock);
            numberLock = -1;
            if (held) {
                ::flock(fd, LOCK_UN);
                return false;
            }
        }
    }
    // A device that is not a terminal, or a driver without exclusive mode, refuses this; the locks
    // above still keep every Ferrolink process off the cable.
    ::ioctl(fd, TIOCEXCL);
    return true;
}

void releaseCable(int fd, int numberLock) {
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
    // The file stays: removing it could let two processes lock two files of one name.
    if (numberLock >= 0) {
        ::close(numberLock);
    }
}

}  // namespace ferrolink
