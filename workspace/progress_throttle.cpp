/*
 * Remembers the last published report and when it was published, and keeps the latest skipped
 * report so it goes out ahead of the next phase's first report.
 */
#include "workspace/progress_throttle.hpp"

namespace ferrolink {

std::vector<Progress> ProgressThrottle::offer(const Progress& report, TimePoint now) {
    std::vector<Progress> publish;
    const bool newPhase = !published_ || published_->phase != report.phase;
    if (newPhase && held_) {
        publish.push_back(*held_);
    }
    const bool lastBlock = report.done >= report.total;
    // With a 50 ms interval, a mid-phase report 20 ms after the last published one is held.
    if (newPhase || lastBlock || now - publishedAt_ >= interval_) {
        publish.push_back(report);
        published_ = report;
        publishedAt_ = now;
        held_.reset();
    } else {
        held_ = report;
    }
    return publish;
}

}  // namespace ferrolink
