#include "link/cable_lock.hpp"

#include <sys/file.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace ferrolink {

bool holdCable(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return false;
    }
    // A device that is not a terminal, or a driver without exclusive mode, refuses this; the lock
    // above still keeps every Ferrolink process off the cable.
    ::ioctl(fd, TIOCEXCL);
    return true;
}

void releaseCable(int fd) {
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
}

}  // namespace ferrolink
