#pragma once

#include "link/clock.hpp"

namespace ferrolink::sim {

/// A clock that moves only when someone sleeps or advances it: a 6-second timeout costs no real
/// time, and the same run gives the same timings.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(WallTime start = defaultStart()) : wallStart_(start) {}

    Duration now() override { return now_; }
    void sleep(Duration duration) override { advance(duration); }
    WallTime wallTime() override {
        return wallStart_ + std::chrono::duration_cast<WallTime::duration>(now_);
    }

    void advance(Duration duration) {
        if (duration > Duration::zero()) {
            now_ += duration;
        }
    }
    /// Moves to `instant` if it lies ahead.
    void advanceTo(Duration instant) { advance(instant - now_); }

    /// 2026-12-03 22:05:00 UTC.
    static WallTime defaultStart();

private:
    Duration now_{0};
    WallTime wallStart_;
};

}  // namespace ferrolink::sim
