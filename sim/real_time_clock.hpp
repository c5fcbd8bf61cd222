#pragma once

#include <chrono>

#include "link/clock.hpp"

namespace ferrolink::sim {

/// The wall clock, optionally running faster: at speed 20 one second of this clock passes in
/// 50 ms. Sleeping parks the thread in the kernel. The calendar time starts at the real one and
/// runs at the same speed, so that files named by the second differ as they would in real time.
class RealTimeClock final : public Clock {
public:
    /// `speed` must be positive; 1 is real time.
    explicit RealTimeClock(double speed = 1.0);

    Duration now() override;
    void sleep(Duration duration) override;
    WallTime wallTime() override;

    /// Sleeps until now() has reached `instant`.
    void sleepUntil(Duration instant);

    double speed() const { return speed_; }

private:
    std::chrono::steady_clock::time_point start_;
    WallTime wallStart_;
    double speed_;
};

}  // namespace ferrolink::sim
