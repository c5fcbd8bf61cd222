#include "sim/pty_radio.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <system_error>

namespace ferrolink::sim {

namespace {

using SteadyClock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

/// Reply bytes waiting for their time on the wire: byte i leaves at start + (i + 1) byte times.
struct Outgoing {
    SteadyClock::time_point start;
    Bytes bytes;
    std::size_t sent = 0;

    SteadyClock::time_point due(std::size_t index) const {
        return start + std::chrono::duration_cast<SteadyClock::duration>(
                           wireTime(1) * static_cast<Duration::rep>(index + 1));
    }
};

/// Bytes are handed to the pseudo-terminal in groups of about 0.8 ms of wire time, each group at
/// the moment its last byte has crossed the wire; a reply's last byte leaves on time. Smaller
/// groups cost the serving thread many more wakeups for no gain in timing.
constexpr std::size_t bytesPerWakeup = 8;

}  // namespace

PtyRadio::PtyRadio(SimulatedRadio radio, Waiting waiting)
    : radio_(std::move(radio)), waiting_(waiting) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        fail("posix_openpt");
    }
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        const int error = errno;
        ::close(master_);
        throw std::system_error(error, std::generic_category(), "grantpt/unlockpt");
    }
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) {
        const int error = errno;
        ::close(master_);
        throw std::system_error(error, std::generic_category(), "ptsname_r");
    }
    slavePath_ = name;
    // Holding the slave open keeps the pair alive between the program's sessions, and raw mode
    // keeps the line discipline from echoing or buffering anything before the program opens it.
    slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    if (slaveKeeper_ < 0 || tcgetattr(slaveKeeper_, &settings) != 0) {
        const int error = errno;
        stop();
        throw std::system_error(error, std::generic_category(), "open pseudo-terminal");
    }
    cfmakeraw(&settings);
    tcsetattr(slaveKeeper_, TCSANOW, &settings);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    int wake[2];
    if (pipe(wake) != 0) {
        const int error = errno;
        stop();
        throw std::system_error(error, std::generic_category(), "pipe");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    thread_ = std::thread([this] { serve(); });
}

PtyRadio::~PtyRadio() {
    stop();
}

void PtyRadio::stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        const std::uint8_t byte = 1;
        [[maybe_unused]] auto written = ::write(wakeWrite_, &byte, 1);
        thread_.join();
    }
    for (int* fd : {&master_, &slaveKeeper_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

WireCount PtyRadio::wireCount() const {
    return {toRadio_.load(), fromRadio_.load()};
}

void PtyRadio::resetWireCount() {
    toRadio_ = 0;
    fromRadio_ = 0;
}

void PtyRadio::serve() {
    // Wake on time: the default timer slack of 50 us would show up as link overhead.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const auto byteTime = std::chrono::duration_cast<SteadyClock::duration>(wireTime(1));
    std::deque<Outgoing> outgoing;
    SteadyClock::time_point lastArrival{};
    SteadyClock::time_point outputFree{};
    std::uint8_t buffer[4096];

    while (!stopping_) {
        // Send what is due.
        const auto now = SteadyClock::now();
        while (!outgoing.empty()) {
            Outgoing& front = outgoing.front();
            std::size_t due = front.sent;
            while (due < front.bytes.size() && front.due(due) <= now) {
                ++due;
            }
            if (due > front.sent) {
                const ssize_t written =
                    ::write(master_, front.bytes.data() + front.sent, due - front.sent);
                if (written > 0) {
                    front.sent += static_cast<std::size_t>(written);
                }
            }
            if (front.sent < front.bytes.size()) {
                break;
            }
            outgoing.pop_front();
        }

        // Sleep until input, a stop request, or the next group of bytes is due.
        timespec timeout{1, 0};
        timespec* limit = &timeout;
        if (waiting_ == Waiting::spin) {
            timeout = {0, 0};
        } else if (!outgoing.empty()) {
            const Outgoing& front = outgoing.front();
            const std::size_t last =
                std::min(front.bytes.size() - 1, front.sent + bytesPerWakeup - 1);
            const auto wait =
                std::max(front.due(last) - SteadyClock::now(), SteadyClock::duration::zero());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            timeout = {static_cast<time_t>(ns / 1'000'000'000),
                       static_cast<long>(ns % 1'000'000'000)};
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (ppoll(fds, 2, limit, nullptr) < 0 && errno != EINTR) {
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) {
                // Nobody has the slave open: nothing can arrive; avoid spinning.
                timespec pause{0, 1'000'000};
                nanosleep(&pause, nullptr);
            }
            continue;
        }
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0) {
            continue;
        }
        toRadio_ += static_cast<std::size_t>(count);
        const auto seen = SteadyClock::now();
        // Byte i of this read counts as arrived one byte time after the one before it.
        const auto firstArrival = std::max(seen, lastArrival) + byteTime;
        lastArrival = firstArrival + byteTime * (count - 1);
        std::vector<Emission> emissions;
        {
            std::lock_guard lock(mutex_);
            emissions = radio_.receive(buffer, static_cast<std::size_t>(count));
        }
        for (auto& emission : emissions) {
            const auto requestEnd =
                firstArrival +
                byteTime * (static_cast<long>(std::max<std::size_t>(emission.inputEnd, 1)) - 1);
            const auto start = std::max(requestEnd, outputFree) +
                               std::chrono::duration_cast<SteadyClock::duration>(emission.pause);
            outputFree = start + byteTime * static_cast<long>(emission.bytes.size());
            // Counted when queued, so the count is complete by the time the program has a reply.
            fromRadio_ += emission.bytes.size();
            outgoing.push_back({start, std::move(emission.bytes), 0});
        }
    }
}

}  // namespace ferrolink::sim
