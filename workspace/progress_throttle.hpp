#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "link/progress.hpp"

namespace ferrolink {

/// Thins the progress of a radio operation, reported after every block, to what a window can
/// show: the first report of each phase, the last block of each phase, and in between at most
/// one report per interval. Used on the operation's own thread, one throttle per operation.
class ProgressThrottle {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit ProgressThrottle(
        std::chrono::steady_clock::duration interval = std::chrono::milliseconds(50))
        : interval_(interval) {}

    /// The reports to publish now, in order, for `report` arriving at `now`: none while it is held
    /// back, one, or two when a new phase begins while the previous phase's last report was held
    /// back.
    std::vector<Progress> offer(const Progress& report, TimePoint now);

private:
    std::chrono::steady_clock::duration interval_;
    std::optional<Progress> published_;
    TimePoint publishedAt_{};
    std::optional<Progress> held_;
};

}  // namespace ferrolink
