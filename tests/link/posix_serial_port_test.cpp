#include "link/posix_serial_port.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "formats/byte_buffer.hpp"
#include "link/low_latency.hpp"
#include "link/norix_serial_error.hpp"
#include "link/port_configuration.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink {
namespace {

using namespace std::chrono_literals;

/// A pseudo-terminal pair: the slave is a real tty on which termios applies.
class PtyPair {
public:
    PtyPair() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        slavePath_ = ::ptsname(master_);
    }
    ~PtyPair() { ::close(master_); }
    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

private:
    int master_ = -1;
    std::string slavePath_;
};

TEST(PosixSerialPortTest, MissingDeviceIsOpenFailedWithThePlatformText) {
    try {
        PosixSerialPort port("/dev/ferrolink-no-such-cable");
        FAIL() << "opened";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::openFailed);
        EXPECT_EQ(std::string(error.what()),
                  std::string("Could not open the programming cable: ") + std::strerror(ENOENT));
    }
}

const std::string dialoutHint =
    ". On Linux, serial ports are open to members of the dialout group: add your user to it "
    "(sudo usermod -aG dialout $USER), then log out and log in again.";

TEST(PosixSerialPortTest, OnlyALackOfPermissionAddsHowToGetAccess) {
    const struct {
        int error;
        std::string text;
    } cases[] = {
        {EACCES, std::strerror(EACCES) + dialoutHint},
        {ENOENT, std::strerror(ENOENT)},
        {EBUSY, std::strerror(EBUSY)},
        {EPERM, std::strerror(EPERM)},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(openFailureText(error), text) << error;
    }
}

/// The text of the error that opening `path` throws, opened as the unprivileged user "nobody"
/// when the tests run as the superuser, whom permissions do not bind.
std::string openFailureOf(const std::string& path) {
    const auto attempt = [&path]() -> std::string {
        try {
            PosixSerialPort port(path);
        } catch (const NorixSerialError& error) {
            return error.what();
        }
        return "opened";
    };
    return ::geteuid() != 0 ? attempt() : test_support::inChildProcess(attempt, true);
}

TEST(PosixSerialPortTest, DeviceWithoutPermissionTellsHowToGetAccess) {
    test_support::TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    const auto device = folder.path() / "ttyUSB0";
    const int fd = ::open(device.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(openFailureOf(device.string()), "Could not open the programming cable: " +
                                                  std::string(std::strerror(EACCES)) + dialoutHint);
}

TEST(PosixSerialPortTest, LineSettingsLeaveRaw115200EightDataTwoStopBits) {
    PtyPair pty;
    PosixSerialPort port(pty.slavePath());
    // Start from cooked settings with parity and hardware flow control on: parity must go,
    // flow control must stay as it was.
    termios before{};
    ASSERT_EQ(::tcgetattr(port.descriptor(), &before), 0);
    before.c_cflag |= PARENB | CRTSCTS;
    before.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | CLOCAL);
    before.c_lflag |= ICANON | ECHO | ISIG;
    ::cfsetspeed(&before, B9600);
    ASSERT_EQ(::tcsetattr(port.descriptor(), TCSANOW, &before), 0);

    ASSERT_EQ(port.applyLineSettings(), 0);
    // A pseudo-terminal has no serial settings: it refuses low latency, and the settings above
    // are applied all the same.
    EXPECT_FALSE(requestLowLatency(port.descriptor()));

    termios after{};
    ASSERT_EQ(::tcgetattr(port.descriptor(), &after), 0);
    EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    for (const tcflag_t flag :
         {tcflag_t{CSTOPB}, tcflag_t{CLOCAL}, tcflag_t{CREAD}, tcflag_t{CRTSCTS}}) {
        EXPECT_NE(after.c_cflag & flag, 0u) << "flag " << flag;
    }
    EXPECT_EQ(after.c_cflag & PARENB, 0u);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(after.c_oflag & OPOST, 0u);
    EXPECT_EQ(::cfgetispeed(&after), static_cast<speed_t>(B115200));
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B115200));
    EXPECT_NE(::fcntl(port.descriptor(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(PosixSerialPortTest, RefusedModemControlIsConfigureFailed) {
    PtyPair pty;
    PosixSerialPort port(pty.slavePath());
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(port.descriptor(), TIOCMBIC, &lines) == 0) {
        GTEST_SKIP() << "this pseudo-terminal takes the modem-control calls";
    }
    const std::string platformText = std::strerror(errno);
    try {
        NorixSerialReader::configure(port, SystemClock::shared());
        FAIL() << "configured";
    } catch (const NorixSerialError& error) {
        EXPECT_EQ(error.kind(), NorixSerialError::Kind::configureFailed);
        EXPECT_EQ(std::string(error.what()),
                  "Could not configure the programming cable: DTR/RTS could not be cleared (" +
                      platformText + ")");
    }
}

TEST(PosixSerialPortTest, NonBlockingReadWriteAndWaitForInput) {
    PtyPair pty;
    PosixSerialPort port(pty.slavePath());
    ASSERT_EQ(port.applyLineSettings(), 0);

    std::uint8_t buffer[16];
    const IoResult empty = port.read(buffer, sizeof buffer);
    EXPECT_EQ(empty.count, -1);
    EXPECT_EQ(empty.error, EAGAIN);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.waitForInput(20ms, 1));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 20ms);

    const std::uint8_t request[] = {0x7E, 0x00, 0x0C};
    ASSERT_EQ(port.write(request, sizeof request).count, 3);
    std::uint8_t seen[3] = {};
    ASSERT_EQ(::read(pty.master(), seen, sizeof seen), 3);
    EXPECT_EQ(std::memcmp(seen, request, 3), 0);

    ASSERT_EQ(::write(pty.master(), "\x7E\x01", 2), 2);
    EXPECT_TRUE(port.waitForInput(1s, 1));
    const IoResult got = port.read(buffer, sizeof buffer);
    ASSERT_EQ(got.count, 2);
    EXPECT_EQ(buffer[1], 0x01);
}

// The terminal wakes the program when the bytes it waits for are all in, not for the first, and
// the descriptor is left with raw mode's minimum of one byte for whatever opens it next.
TEST(PosixSerialPortTest, WaitsForTheBytesAskedFor) {
    PtyPair pty;
    const int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    {
        PosixSerialPort port(pty.slavePath());
        ASSERT_EQ(port.applyLineSettings(), 0);
        const Bytes reply(232, 0x5A);
        ASSERT_EQ(::write(pty.master(), reply.data(), 100), 100);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(port.waitForInput(30ms, reply.size()));
        EXPECT_GE(std::chrono::steady_clock::now() - started, 30ms);
        ASSERT_EQ(::write(pty.master(), reply.data() + 100, 132), 132);
        EXPECT_TRUE(port.waitForInput(1s, reply.size()));
        // A read may hand over fewer bytes than are in; all of them come without a wait.
        std::size_t taken = 0;
        std::uint8_t buffer[4096];
        for (int read = 0; read < 8 && taken < reply.size(); ++read) {
            taken += static_cast<std::size_t>(
                std::max<ssize_t>(port.read(buffer, sizeof buffer).count, 0));
        }
        EXPECT_EQ(taken, reply.size());
        termios during{};
        ASSERT_EQ(::tcgetattr(other, &during), 0);
        EXPECT_EQ(during.c_cc[VMIN], 232);
        EXPECT_EQ(during.c_cc[VTIME], 0);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(other, &after), 0);
    EXPECT_EQ(after.c_cc[VMIN], 1);
    ::close(other);
}

// The first wait for a reply sleeps through the time the request and the reply need on the wire,
// but never past the wait's own limit: a radio that does not answer fails at the same deadline.
TEST(PosixSerialPortTest, TheSleepBeforeAReplyEndsAtTheWaitsLimit) {
    PtyPair pty;
    PosixSerialPort port(pty.slavePath());
    ASSERT_EQ(port.applyLineSettings(), 0);
    // About 190 ms of wire time for the request alone.
    const Bytes request(2000, 0x11);
    ASSERT_EQ(port.write(request.data(), request.size()).count, 2000);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.waitForInput(5ms, 232));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 5ms);
    EXPECT_LT(waited, 150ms);
    // The reply, once it is in, is reported by the next wait.
    const Bytes reply(232, 0x5A);
    ASSERT_EQ(::write(pty.master(), reply.data(), reply.size()), 232);
    EXPECT_TRUE(port.waitForInput(1s, reply.size()));
}

}  // namespace
}  // namespace ferrolink
