/*
 * Real clock: monotonic time comes from steady_clock, so changes to the calendar clock do not move
 * deadlines, and calendar time comes from system_clock; shared() hands out one instance.
 */
#include "link/clock.hpp"

#include <thread>

namespace ferrolink {

Duration SystemClock::now() {
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleep(Duration duration) {
    std::this_thread::sleep_for(duration);
}

WallTime SystemClock::wallTime() {
    return std::chrono::system_clock::now();
}

SystemClock& SystemClock::shared() {
    static SystemClock clock;
    return clock;
}

}  // namespace ferrolink
