/*
 * Scales steady-clock time by speed: now() multiplies the elapsed steady time by it and sleeps
 * divide by it, so at speed 4 a 2 s sleep takes 500 ms.
 */
#include "sim/real_time_clock.hpp"

#include <stdexcept>
#include <thread>

namespace ferrolink::sim {

RealTimeClock::RealTimeClock(double speed)
    : start_(std::chrono::steady_clock::now()),
      wallStart_(std::chrono::system_clock::now()),
      speed_(speed) {
    // The negated test also rejects NaN.
    if (!(speed > 0)) {
        throw std::invalid_argument("clock speed must be positive");
    }
}

Duration RealTimeClock::now() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration_cast<Duration>(elapsed * speed_);
}

void RealTimeClock::sleep(Duration duration) {
    if (duration > Duration::zero()) {
        std::this_thread::sleep_for(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration / speed_));
    }
}

WallTime RealTimeClock::wallTime() {
    return wallStart_ + std::chrono::duration_cast<WallTime::duration>(now());
}

void RealTimeClock::sleepUntil(Duration instant) {
    // An absolute deadline counted from start_ keeps late wake-ups from adding up, and an instant
    // already past returns at once.
    const auto wake =
        start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(instant / speed_);
    std::this_thread::sleep_until(wake);
}

}  // namespace ferrolink::sim
