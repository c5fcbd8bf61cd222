#include "link/posix_serial_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/cable_holders.hpp"
#include "link/cable_lock.hpp"
#include "link/low_latency.hpp"
#include "link/norix_serial_error.hpp"
#include "link/wire_time.hpp"

namespace ferrolink {

namespace {

/// The largest minimum input count a terminal holds (one byte, cc_t).
constexpr std::size_t maximumMinimumInput = 255;

/// How long before a reply can be complete the first wait for it stops sleeping and starts
/// waiting for the bytes themselves: room for the timer's slack and a wake-up that comes a little
/// late, about three bytes' time. Each byte that arrives within it costs a wake-up.
constexpr Duration wakeMargin = std::chrono::microseconds(250);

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
        // A terminal keeps its attributes between opens: leave it with the minimum input count
        // of one byte that raw mode gives, for whatever opens it next.
        if (minimumInput_ > 1) {
            setMinimumInput(1);
        }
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
    // Raw mode: a read needs one byte (VMIN 1) and has no timer (VTIME 0).
    attributes_ = attributes;
    minimumInput_ = attributes.c_cc[VMIN];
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
    if (count > 0) {
        awaitingReply_ = false;
    }
    return {count, count < 0 ? errno : 0};
}

IoResult PosixSerialPort::write(const std::uint8_t* from, std::size_t count) {
    const auto start = std::chrono::steady_clock::now();
    const ssize_t written = ::write(fd_, from, count);
    if (written > 0) {
        // The pieces of one request written in several calls count from the first.
        if (!awaitingReply_) {
            requestStart_ = start;
            requestBytes_ = 0;
            awaitingReply_ = true;
        }
        requestBytes_ += static_cast<std::size_t>(written);
    }
    return {written, written < 0 ? errno : 0};
}

bool PosixSerialPort::setMinimumInput(std::size_t count) {
    termios attributes = attributes_;
    attributes.c_cc[VMIN] = static_cast<cc_t>(count);
    if (::tcsetattr(fd_, TCSANOW, &attributes) != 0) {
        minimumInputSettable_ = false;
        return false;
    }
    attributes_ = attributes;
    minimumInput_ = count;
    return true;
}

Duration PosixSerialPort::sleepThroughReply(Duration limit, std::size_t count) {
    // The radio answers a request once the whole of it has arrived, and no reply crosses the
    // wire faster than the line's rate: before that moment the reply cannot be complete, and
    // waiting in poll() would only wake the program for each piece of it the adapter hands over.
    if (!awaitingReply_) {
        return limit;
    }
    awaitingReply_ = false;
    const auto now = std::chrono::steady_clock::now();
    const auto complete = requestStart_ + wireTime(requestBytes_ + count) - wakeMargin;
    const auto until = std::min(complete, now + limit);
    if (until <= now) {
        return limit;
    }
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch());
    const timespec wake{static_cast<time_t>(sinceEpoch.count() / 1'000'000'000),
                        static_cast<long>(sinceEpoch.count() % 1'000'000'000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    return limit - (until - now);
}

bool PosixSerialPort::waitForInput(Duration limit, std::size_t count) {
    if (limit <= Duration::zero()) {
        return false;
    }
    limit = sleepThroughReply(limit, count);
    // With no input timer (VTIME 0), poll() reports input only once VMIN bytes are in: the
    // program wakes when the last byte of a frame has arrived, not for its first. The count is
    // set only when it changes; the link asks for the same count through a series of same-sized
    // replies. Before the line settings, or on a terminal that refuses the change, poll() returns
    // for the first byte as it always did, and the caller reads again. With VMIN above 64 a read
    // hands over at most 64 bytes (the line discipline copies in pieces of 64 and goes on only
    // for a read whose minimum is met), so the caller reads until it has the bytes it waited for.
    const std::size_t wanted = std::clamp<std::size_t>(count, 1, maximumMinimumInput);
    const bool counting = minimumInput_ == wanted ||
                          (minimumInput_ > 0 && minimumInputSettable_ && setMinimumInput(wanted));
    // poll counts in whole milliseconds; round up so a short limit still waits.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(limit).count();
    pollfd entry{fd_, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(milliseconds));
    return ready > 0 && (entry.revents & POLLIN) != 0 && counting && count == wanted;
}

}  // namespace ferrolink
