/*
 * Switches a serial device's low-latency flag on through an ioctl that callers can replace, so
 * tests can stand in for the driver; on non-Linux systems nothing is asked and false is returned.
 */
#include "link/low_latency.hpp"

#include <sys/ioctl.h>

#if defined(__linux__)
#include <linux/serial.h>
#endif

namespace ferrolink {

int systemIoctl(int fd, unsigned long request, void* argument) {
    return ::ioctl(fd, request, argument);
}

bool requestLowLatency(int fd, const IoctlCall& ioctl) {
#if defined(__linux__)
    serial_struct settings{};
    if (ioctl(fd, TIOCGSERIAL, &settings) != 0) {
        return false;
    }
    if ((settings.flags & ASYNC_LOW_LATENCY) != 0) {
        return true;
    }
    settings.flags |= ASYNC_LOW_LATENCY;
    return ioctl(fd, TIOCSSERIAL, &settings) == 0;
#else
    (void)fd;
    (void)ioctl;
    return false;
#endif
}

}  // namespace ferrolink
