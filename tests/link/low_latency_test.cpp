/*
 * Checks requestLowLatency against a scripted driver. It reads the serial settings, writes them
 * back with the low-latency flag only when that flag is missing, and reports false where the read
 * or the write fails. FakeDriver stands in for the ioctl call and records each request.
 */
#include "link/low_latency.hpp"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace ferrolink {
namespace {

/// A driver's serial settings behind the ioctl seam: answers the read and write of the settings
/// as told and notes every call.
struct FakeDriver {
    // flags is what a read reports and what a successful write replaces. The two errors, when
    // nonzero, make the read or the write set errno and return -1.
    int flags = 0;
    int readError = 0;
    int writeError = 0;
    std::vector<unsigned long> calls;
    serial_struct written{};

    IoctlCall call() {
        // The lambda captures this, so the driver must outlive the returned call. Any request
        // other than TIOCGSERIAL is treated as the write.
        return [this](int, unsigned long request, void* argument) {
            calls.push_back(request);
            auto* settings = static_cast<serial_struct*>(argument);
            if (request == TIOCGSERIAL) {
                if (readError != 0) {
                    errno = readError;
                    return -1;
                }
                *settings = serial_struct{};
                settings->flags = flags;
                // A fixed nonzero baud_base lets the test see whether the write sent back the
                // settings it read rather than a fresh structure.
                settings->baud_base = 24000000;
                return 0;
            }
            if (writeError != 0) {
                errno = writeError;
                return -1;
            }
            written = *settings;
            flags = settings->flags;
            return 0;
        };
    }
};

TEST(LowLatencyTest, AsksTheDriverAndCarriesOnWhereItRefuses) {
    const struct {
        const char* name;
        int flags;
        int readError;
        int writeError;
        std::vector<unsigned long> calls;
        bool lowLatency;
        int flagsAfter;
    } cases[] = {
        {"turned on, other flags kept",
         ASYNC_SKIP_TEST,
         0,
         0,
         {TIOCGSERIAL, TIOCSSERIAL},
         true,
         ASYNC_SKIP_TEST | ASYNC_LOW_LATENCY},
        {"already on: nothing written",
         ASYNC_LOW_LATENCY,
         0,
         0,
         {TIOCGSERIAL},
         true,
         ASYNC_LOW_LATENCY},
        {"no serial settings (a pseudo-terminal): nothing written",
         0,
         ENOTTY,
         0,
         {TIOCGSERIAL},
         false,
         0},
        {"the driver refuses the change", 0, 0, EPERM, {TIOCGSERIAL, TIOCSSERIAL}, false, 0},
    };
    for (const auto& c : cases) {
        FakeDriver driver{c.flags, c.readError, c.writeError, {}, {}};
        EXPECT_EQ(requestLowLatency(3, driver.call()), c.lowLatency) << c.name;
        EXPECT_EQ(driver.calls, c.calls) << c.name;
        EXPECT_EQ(driver.flags, c.flagsAfter) << c.name;
        // Two calls with no write error means the write went through, so written holds the
        // settings that were sent.
        if (driver.calls.size() == 2 && c.writeError == 0) {
            // The rest of the settings go back as the driver gave them.
            EXPECT_EQ(driver.written.baud_base, 24000000) << c.name;
        }
    }
}

}  // namespace
}  // namespace ferrolink
