// The progress lines on a terminal: what one line says, and how the board redraws in place.

#include "cli/progress_board.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli_bench.hpp"
#include "sim/virtual_clock.hpp"

namespace ferrolink::cli {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

TEST(ProgressBoardTest, OneLine) {
    using Line = ProgressBoard::Line;
    const std::pair<Line, std::string> cases[] = {
        {{"/dev/ttyUSB0", "Reading", 325, 650, 8s, 8s},
         "/dev/ttyUSB0   Reading    [##########----------]  325/650  0:08 elapsed, 0:08 left"},
        {{"/dev/ttyUSB0", "Connecting", 0, 0, 0s, std::nullopt},
         "/dev/ttyUSB0   Connecting [--------------------]    0/0    0:00 elapsed"},
        {{"/dev/cu.usbserial-1410", "Written", 630, 630, 75s, std::nullopt},
         "/dev/cu.usbserial-1410 Written    [####################]  630/630  1:15 elapsed"},
    };
    for (const auto& [line, text] : cases) {
        EXPECT_EQ(ProgressBoard::render(line, 200), text);
    }
}

/// Columns a line takes on the terminal: one per UTF-8 character.
std::size_t columns(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

/// On an 80-column terminal (79 drawn) a long device path gives way in its middle, so the phase,
/// the bar, the counts and the times still show; narrower, the bar goes before the counts do.
TEST(ProgressBoardTest, LongCableNamesKeepTheirEndAndTheCounts) {
    const std::string byId = "/dev/serial/by-id/usb-Generic_USB_Serial_A10K5XYZ-if00-port0";
    const std::string longer = byId + "-with-a-longer-tail";
    const std::tuple<std::string, int, std::string> cases[] = {
        {byId, 79,
         "/dev/s\u2026XYZ-if00-port0 Reading    [#####-----]  325/650  0:08 elapsed, 0:08 "
         "left"},
        {longer, 79,
         "/dev/s\u2026-a-longer-tail Reading    [#####-----]  325/650  0:08 elapsed, 0:08 "
         "left"},
        {"/dev/ttyUSB0", 79,
         "/dev/ttyUSB0   Reading    [########---------]  325/650  0:08 elapsed, 0:08 left"},
        {byId, 58, "/dev\u202600-port0 Reading     325/650  0:08 elapsed, 0:08 left"},
        {byId, 49, "/\u2026t0 Reading     325/650  0:08 elapsed, 0:08 left"},
        {byId, 20, "/\u2026t0 Reading     325"},
    };
    for (const auto& [label, width, text] : cases) {
        const std::string line = ProgressBoard::render({label, "Reading", 325, 650, 8s, 8s}, width);
        EXPECT_EQ(line, text) << width;
        EXPECT_LE(columns(line), static_cast<std::size_t>(width)) << width;
    }
}

TEST(ProgressBoardTest, RedrawsEveryLineInPlaceAndTellsTimeLeft) {
    std::ostringstream terminal;
    Duration shown{};
    sim::VirtualClock clock;
    ProgressBoard board(terminal, true, 120, {"/dev/ttyUSB0", "/dev/ttyUSB1"},
                        [&] { return shown; });
    auto first = board.callback(0, clock);
    first({ProgressPhase::reading, 0, 650});
    EXPECT_EQ(terminal.str(),
              "\x1b[2K/dev/ttyUSB0   Reading    [--------------------]    0/650  0:00 elapsed\n"
              "\x1b[2K/dev/ttyUSB1   Connecting [--------------------]    0/0    0:00 elapsed\n");

    // Within a tenth of a second of the last drawing, a block is not drawn...
    terminal.str({});
    clock.advance(10s);
    first({ProgressPhase::reading, 100, 650});
    EXPECT_EQ(terminal.str(), "");
    // ...later it is, from the first line on, with the time left at the pace so far.
    shown += 200ms;
    clock.advance(10s);
    first({ProgressPhase::reading, 200, 650});
    EXPECT_THAT(terminal.str(), testing::StartsWith("\r\x1b[2A\x1b[2K/dev/ttyUSB0   Reading    "
                                                    "[######--------------]  200/650  0:20 "
                                                    "elapsed, 0:45 left\n"));
    // A new phase is drawn at once and times its own pace.
    terminal.str({});
    clock.advance(5s);
    first({ProgressPhase::writing, 0, 630});
    EXPECT_THAT(terminal.str(),
                HasSubstr("Writing    [--------------------]    0/630  0:25 elapsed\n"));
    board.finish(0, "Failed");
    EXPECT_THAT(terminal.str(), HasSubstr("/dev/ttyUSB0   Failed     [--------------------]    "
                                          "0/630  0:25 elapsed\n"));
    board.close();
    terminal.str({});
    first({ProgressPhase::writing, 10, 630});
    EXPECT_EQ(terminal.str(), "");
}

TEST(ProgressBoardTest, ARunDrawsOnATerminalOnly) {
    test::CliBench bench;
    bench.attach("/dev/ttyUSB0", RadioModel::zp5k);
    ASSERT_EQ(bench.run({"read", "-m", "ZP5K", "-p", "/dev/ttyUSB0"}), 0);
    EXPECT_EQ(bench.err(), "");

    bench.setErrorTerminal(100);
    ASSERT_EQ(bench.run({"read", "-m", "ZP5K", "-p", "/dev/ttyUSB0"}), 0);
    const std::string err = bench.err();
    EXPECT_THAT(err, HasSubstr("Reading    ["));
    EXPECT_THAT(err, HasSubstr("/dev/ttyUSB0   Read       [####################]  650/650  0:1"));
    EXPECT_THAT(bench.out(), Not(HasSubstr("\x1b")));
}

}  // namespace
}  // namespace ferrolink::cli
