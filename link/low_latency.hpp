#pragma once

#include <functional>

namespace ferrolink {

/// One ioctl call on a descriptor: returns 0 or -1 with errno set, as ::ioctl does.
using IoctlCall = std::function<int(int fd, unsigned long request, void* argument)>;

/// The system's ioctl.
int systemIoctl(int fd, unsigned long request, void* argument);

/// Asks the driver of the serial device `fd` to hand each received byte over at once. Several USB
/// serial adapters otherwise hold received bytes for up to 16 ms to fill larger transfers, which
/// adds that much to every exchange with the radio. Best effort: reads the device's serial
/// settings and, unless low latency is on already, writes them back with it on. Returns whether
/// low latency is on now; a device that refuses either call (a pseudo-terminal, a driver without
/// these settings) is left as it was, and the caller carries on.
bool requestLowLatency(int fd, const IoctlCall& ioctl = systemIoctl);

}  // namespace ferrolink
