#pragma once

#include <chrono>

namespace ferrolink {

using Duration = std::chrono::nanoseconds;
using WallTime = std::chrono::system_clock::time_point;

/// Time as the radio link sees it. The system clock is the real one; tests and the simulated
/// radio use a virtual clock in which a 6-second timeout costs no real time.
class Clock {
public:
    virtual ~Clock() = default;
    /// Monotonic time since an arbitrary start.
    virtual Duration now() = 0;
    virtual void sleep(Duration duration) = 0;
    /// The calendar time, for file names and timestamps.
    virtual WallTime wallTime() = 0;
};

class SystemClock final : public Clock {
public:
    Duration now() override;
    void sleep(Duration duration) override;
    WallTime wallTime() override;

    static SystemClock& shared();
};

/// Seconds as a double, the unit in which the link's timeouts are written.
constexpr Duration seconds(double value) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}

}  // namespace ferrolink
