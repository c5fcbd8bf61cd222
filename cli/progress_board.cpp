#include "cli/progress_board.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string_view>

namespace ferrolink::cli {

namespace {

constexpr Duration redrawInterval = std::chrono::milliseconds(100);
/// The bar's cells when there is room, and the fewest it is drawn with.
constexpr int barWidth = 20;
constexpr int narrowestBar = 10;
/// Labels are padded to this, so that the phases of short cable names line up.
constexpr int labelColumns = 14;
/// The fewest columns a shortened cable name keeps: enough for "…-if00-port0".
constexpr int shortestLabel = 12;

/// Columns `text` takes on a terminal: one per UTF-8 character.
int columnsOf(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

/// The byte offset of the character that starts column `column` of `text`.
std::size_t offsetOfColumn(std::string_view text, int column) {
    std::size_t offset = 0;
    for (int seen = 0; offset < text.size(); ++offset) {
        if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80 && seen++ == column) {
            break;
        }
    }
    return offset;
}

/// `text` cut to `columns` at most, never inside a character.
std::string firstColumns(std::string_view text, int columns) {
    return std::string(text.substr(0, offsetOfColumn(text, std::max(columns, 0))));
}

/// `label` in at most `columns` columns: whole, or its start and its end around an ellipsis, the
/// end kept longer, since the end of a device path tells cables apart.
std::string shortened(const std::string& label, int columns) {
    const int length = columnsOf(label);
    if (length <= columns) {
        return label;
    }
    if (columns <= 1) {
        return firstColumns("\u2026", columns);
    }
    const int head = (columns - 1) / 3;
    const int tail = columns - 1 - head;
    return firstColumns(label, head) + "\u2026" +
           std::string(std::string_view(label).substr(offsetOfColumn(label, length - tail)));
}

std::string padded(std::string text, int columns) {
    const int length = columnsOf(text);
    if (length < columns) {
        text.append(static_cast<std::size_t>(columns - length), ' ');
    }
    return text;
}

std::string bar(int cells, int done, int total) {
    const int filled = total > 0 ? std::clamp(done * cells / total, 0, cells) : 0;
    std::string text = "[";
    for (int i = 0; i < cells; ++i) {
        text += i < filled ? "#" : "-";
    }
    return text + "]";
}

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
    std::string times = minutesAndSeconds(line.elapsed) + " elapsed";
    if (line.remaining) {
        times += ", " + minutesAndSeconds(*line.remaining) + " left";
    }
    // The phase, the counts and the times always show; the label and the bar take what is left.
    const std::string phase = " " + padded(line.phase, 10);
    const std::string tail = " " + std::string(counts) + " " + times;
    const int label = columnsOf(line.label);
    const auto withBar = [&](const std::string& labelText, int cells) {
        return labelText + phase + " " + bar(cells, line.done, line.total) + tail;
    };
    if (width <= 0) {
        return withBar(padded(line.label, labelColumns), barWidth);
    }
    // Columns for the label and the bar with its blank; the label is given those the narrowest
    // bar leaves, up to its own width padded.
    const int room = width - columnsOf(phase) - columnsOf(tail);
    const int labelRoom = std::min(std::max(label, labelColumns), room - 3 - narrowestBar);
    std::string text;
    if (label <= labelRoom) {
        text = withBar(padded(line.label, labelRoom), std::min(barWidth, room - 3 - labelRoom));
    } else if (labelRoom >= shortestLabel) {
        // A long device path: its middle gives way, its end stays.
        text = withBar(shortened(line.label, labelRoom), narrowestBar);
    } else {
        // Too narrow for a bar: the counts and times without it.
        const int columns = std::max(room, 4);
        text =
            padded(shortened(line.label, columns), std::min(labelColumns, columns)) + phase + tail;
    }
    // A line longer than the terminal would wrap and throw the redrawing off by a line.
    return firstColumns(text, width);
}

}  // namespace ferrolink::cli
