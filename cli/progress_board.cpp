#include "cli/progress_board.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace ferrolink::cli {

namespace {

constexpr Duration redrawInterval = std::chrono::milliseconds(100);
constexpr int barWidth = 20;

std::string minutesAndSeconds(Duration duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

ProgressBoard::ProgressBoard(std::ostream& terminal, bool enabled, int width,
                             std::vector<std::string> labels,
                             std::function<Duration()> displayClock)
    : terminal_(terminal),
      enabled_(enabled),
      width_(width),
      displayClock_(std::move(displayClock)) {
    for (auto& label : labels) {
        State state;
        state.line.label = std::move(label);
        state.line.phase = std::string(phaseName(ProgressPhase::connecting));
        states_.push_back(std::move(state));
    }
}

ProgressBoard::~ProgressBoard() {
    close();
}

Duration ProgressBoard::steadyNow() {
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
}

ProgressCallback ProgressBoard::callback(std::size_t index, Clock& clock) {
    return
        [this, index, &clock](const Progress& progress) { update(index, progress, clock.now()); };
}

void ProgressBoard::update(std::size_t index, const Progress& progress, Duration now) {
    const std::lock_guard lock(mutex_);
    State& state = states_.at(index);
    if (state.finished) {
        return;
    }
    const bool phaseChanged = !state.start || progress.phase != state.phase;
    if (!state.start) {
        state.start = now;
    }
    if (phaseChanged) {
        state.phase = progress.phase;
        state.phaseStart = now;
        state.phaseStartDone = progress.done;
    }
    state.line.phase = std::string(phaseName(progress.phase));
    state.line.done = progress.done;
    state.line.total = progress.total;
    state.line.elapsed = now - *state.start;
    // Time left at the pace of this phase so far.
    const int doneInPhase = progress.done - state.phaseStartDone;
    if (progress.total > 0 && progress.done >= progress.total) {
        state.line.remaining = Duration::zero();
    } else if (doneInPhase > 0) {
        state.line.remaining =
            (now - state.phaseStart) / doneInPhase * (progress.total - progress.done);
    } else {
        state.line.remaining.reset();
    }
    draw(phaseChanged || progress.done == progress.total);
}

void ProgressBoard::finish(std::size_t index, const std::string& outcome) {
    const std::lock_guard lock(mutex_);
    State& state = states_.at(index);
    state.finished = true;
    state.line.phase = outcome;
    state.line.remaining.reset();
    draw(true);
}

void ProgressBoard::close() {
    const std::lock_guard lock(mutex_);
    if (closed_) {
        return;
    }
    draw(true);
    closed_ = true;
}

void ProgressBoard::note(const std::string& text) {
    const std::lock_guard lock(mutex_);
    if (!enabled_ || closed_ || !drawn_) {
        terminal_ << text << std::flush;
        return;
    }
    // Back to the board's first line, cleared to the end of the screen (with whatever the
    // terminal echoed below it), the text, and the board again.
    terminal_ << "\r\x1b[" << states_.size() << "A\x1b[J" << text;
    drawn_ = false;
    draw(true);
}

void ProgressBoard::draw(bool force) {
    if (!enabled_ || closed_) {
        return;
    }
    const Duration now = displayClock_();
    if (!force && lastDraw_ && now - *lastDraw_ < redrawInterval) {
        return;
    }
    lastDraw_ = now;
    std::string text;
    if (drawn_) {
        // Back to the first line of the board.
        text += "\r\x1b[" + std::to_string(states_.size()) + "A";
    }
    for (const State& state : states_) {
        text += "\x1b[2K" + render(state.line, width_ - 1) + "\n";
    }
    drawn_ = true;
    terminal_ << text << std::flush;
}

std::string ProgressBoard::render(const Line& line, int width) {
    char counts[48];
    std::snprintf(counts, sizeof counts, "%4d/%-4d", line.done, line.total);
    const int filled =
        line.total > 0 ? std::clamp(line.done * barWidth / line.total, 0, barWidth) : 0;
    std::string bar = "[";
    for (int i = 0; i < barWidth; ++i) {
        bar += i < filled ? "#" : "-";
    }
    bar += "]";
    std::string label = line.label;
    label.resize(std::max<std::size_t>(label.size(), 14), ' ');
    std::string phase = line.phase;
    phase.resize(std::max<std::size_t>(phase.size(), 10), ' ');
    std::string text = label + " " + phase + " " + bar + " " + counts + " " +
                       minutesAndSeconds(line.elapsed) + " elapsed";
    if (line.remaining) {
        text += ", " + minutesAndSeconds(*line.remaining) + " left";
    }
    // A line longer than the terminal would wrap and throw the redrawing off by a line.
    if (width > 0 && text.size() > static_cast<std::size_t>(width)) {
        text.resize(static_cast<std::size_t>(width));
    }
    return text;
}

}  // namespace ferrolink::cli
