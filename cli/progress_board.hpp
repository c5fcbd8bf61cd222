#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.hpp"
#include "link/progress.hpp"

namespace ferrolink::cli {

/// One line per radio on a terminal, redrawn in place as the radios' operations report progress:
/// the cable, the phase, a bar, blocks done of total, time elapsed and time left. Progress comes
/// from the radios' own threads. A board that is not enabled draws nothing.
class ProgressBoard {
public:
    /// `labels` names each line (the cables); `width` is the terminal's. `displayClock` paces the
    /// redrawing (at most ten times a second, and at every change of phase).
    ProgressBoard(std::ostream& terminal, bool enabled, int width, std::vector<std::string> labels,
                  std::function<Duration()> displayClock = steadyNow);
    ~ProgressBoard();
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    /// The callback for line `index`, timing the operation with `clock` (the link's clock, so a
    /// simulated radio in virtual time shows the times a real one would take).
    ProgressCallback callback(std::size_t index, Clock& clock);

    /// Ends line `index` with `outcome` ("Done", "Failed") in place of the phase.
    void finish(std::size_t index, const std::string& outcome);

    /// Draws the final state; nothing is drawn after it.
    void close();

    /// Prints `text` (whole lines) above the board, which is drawn again beneath it; without a
    /// board, prints it as it is.
    void note(const std::string& text);

    /// The text of one line, `width` columns at most (no limit when 0). The phase, the counts and
    /// the times always show: where the line is too narrow, the bar narrows, then a long cable
    /// name loses its middle to an ellipsis (its end, which tells cables apart, stays), and on a
    /// terminal too narrow for a bar at all the counts and times come without it.
    struct Line {
        std::string label;
        std::string phase;
        int done = 0;
        int total = 0;
        Duration elapsed{};
        std::optional<Duration> remaining;
    };
    static std::string render(const Line& line, int width);

    static Duration steadyNow();

private:
    struct State {
        Line line;
        std::optional<Duration> start;
        Duration phaseStart{};
        int phaseStartDone = 0;
        ProgressPhase phase = ProgressPhase::connecting;
        bool finished = false;
    };

    void update(std::size_t index, const Progress& progress, Duration now);
    void draw(bool force);

    std::ostream& terminal_;
    bool enabled_;
    int width_;
    std::function<Duration()> displayClock_;
    std::mutex mutex_;
    std::vector<State> states_;
    bool drawn_ = false;
    bool closed_ = false;
    std::optional<Duration> lastDraw_;
};

}  // namespace ferrolink::cli
