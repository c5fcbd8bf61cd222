#include "link/posix_serial_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/cable_holders.hpp"
#include "link/cable_lock.hpp"
#include "link/low_latency.hpp"
#include "link/norix_serial_error.hpp"

namespace ferrolink {

namespace {

/// The error of a cable that another open holds, naming the processes that hold it where they
/// can be found; this process's own opens are not another program's. A device that many
/// processes have open (a node of a shared device) names no one: such a list would not tell the
/// technician which program to close.
NorixSerialError inUse(const std::string& path) {
    constexpr std::size_t mostNamed = 3;
    const auto holders = cableHolders(path, {"/", ::getpid()});
    return NorixSerialError::cableInUse(holders.size() <= mostNamed ? holderText(holders) : "");
}

}  // namespace

PosixSerialPort::PosixSerialPort(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
        // A terminal that another open holds in exclusive mode refuses every other open.
        if (errno == EBUSY) {
            throw inUse(path);
        }
        throw NorixSerialError::openFailed(openFailureText(errno));
    }
    if (!holdCable(fd_, numberLock_)) {
        ::close(fd_);
        throw inUse(path);
    }
}

PosixSerialPort::~PosixSerialPort() {
    if (fd_ >= 0) {
        releaseCable(fd_, numberLock_);
        ::close(fd_);
    }
}

std::unique_ptr<SerialPort> PosixSerialPort::open(const std::string& path) {
    return std::make_unique<PosixSerialPort>(path);
}

int PosixSerialPort::applyLineSettings() {
    termios attributes;
    std::memset(&attributes, 0, sizeof attributes);
    if (::tcgetattr(fd_, &attributes) != 0) {
        return errno;
    }
    ::cfmakeraw(&attributes);
    // No parity, ignore modem status, receiver on, two stop bits, eight data bits. Every other
    // control flag, hardware flow control among them, stays as the driver had it.
    attributes.c_cflag &= ~static_cast<tcflag_t>(PARENB);
    attributes.c_cflag |= CLOCAL | CREAD | CSTOPB | CS8;
    if (::cfsetspeed(&attributes, B115200) != 0) {
        return errno;
    }
    if (::tcsetattr(fd_, TCSANOW, &attributes) != 0) {
        return errno;
    }
    // Replies are taken the moment they are in, not when the adapter's driver gets round to
    // handing them over; a driver that cannot do that is used as it is.
    requestLowLatency(fd_);
    return 0;
}

int PosixSerialPort::setModemLines(bool asserted) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd_, asserted ? TIOCMBIS : TIOCMBIC, &lines) != 0) {
        return errno;
    }
    return 0;
}

void PosixSerialPort::flush() {
    ::tcflush(fd_, TCIOFLUSH);
}

IoResult PosixSerialPort::read(std::uint8_t* into, std::size_t capacity) {
    const ssize_t count = ::read(fd_, into, capacity);
    return {count, count < 0 ? errno : 0};
}

IoResult PosixSerialPort::write(const std::uint8_t* from, std::size_t count) {
    const ssize_t written = ::write(fd_, from, count);
    return {written, written < 0 ? errno : 0};
}

void PosixSerialPort::waitForInput(Duration limit) {
    if (limit <= Duration::zero()) {
        return;
    }
    // poll counts in whole milliseconds; round up so a short limit still waits.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(limit).count();
    pollfd entry{fd_, POLLIN, 0};
    ::poll(&entry, 1, static_cast<int>(milliseconds));
}

}  // namespace ferrolink
