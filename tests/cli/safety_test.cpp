// The command line's part in keeping radios safe: one device never named twice, no write cut
// short by a signal, no stray Enter taken for the power cycle.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sstream>

#include "cli/cable_runs.hpp"
#include "cli/program_pass.hpp"
#include "cli/progress_board.hpp"
#include "cli/terminal.hpp"
#include "cli/write_signals.hpp"
#include "cli_bench.hpp"
#include "sim/forwarding_port.hpp"
#include "sim/radio_frames.hpp"
#include "sim/virtual_clock.hpp"
#include "support/printers.hpp"
#include "support/pty_pair.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::cli::test {
namespace {

namespace fs = std::filesystem;
using test_support::PtyPair;
using testing::HasSubstr;
using testing::Not;

// The same name is used for bench.attach and for each -p.
const std::string usb0 = "/dev/ttyUSB0";

TEST(SameDeviceTest, OneDeviceUnderTwoNamesIsAUsageErrorBeforeAnyCableOpens) {
    PtyPair pty;
    test_support::TempFolder folder;
    // A symlink to the pty's slave gives one device two names, as a by-id path would.
    const fs::path byId = folder.path() / "usb-cable-if00";
    fs::create_symlink(pty.slavePath(), byId);

    CliBench bench;
    auto& cable = bench.attach(pty.slavePath(), RadioModel::zp5k);
    // Naming the same device twice is a usage error with status 2.
    EXPECT_EQ(bench.run({"program", "-m", "ZP5K", "-p", pty.slavePath(), "-p", byId.string()}), 2);
    EXPECT_THAT(bench.err(), HasSubstr("--port " + pty.slavePath() + " and --port " +
                                       byId.string() + " are the same device"));
    // The check runs before any port is opened, and no backup is taken.
    EXPECT_EQ(cable.portsOpened(), 0u);
    EXPECT_TRUE(bench.backupFiles().empty());

    // Two devices, and names that do not exist yet, are left alone.
    PtyPair other;
    // Two distinct devices, and a name that does not exist yet, pass without an exception.
    EXPECT_NO_THROW(cablesOf({pty.slavePath(), other.slavePath(), "/dev/ttyUSB9"}, "/b"));
}

TEST(VerifyAnotherRadioTest, FailsAsNotVerifiedKeepsTheRecordAndWritesNoReport) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5k);
    // The program write is recorded against SN1111111.
    cable.radio().setIdentity(sim::RadioFrames::identityFrame(RadioModel::zp5k, "SN1111111"));
    ASSERT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0, "--json"}), 0);
    const std::string record = bench.jsonLines().at(0)["pending_record"].get<std::string>();
    // Another radio, given the same target, on the cable after the power cycle.
    cable.radio().powerCycle();
    cable.radio().setIdentity(sim::RadioFrames::identityFrame(RadioModel::zp5k, "SN2222222"));

    // A different serial on the radio after the power cycle gives status 10. The record is kept
    // and no "-verified.json" report is written.
    EXPECT_EQ(bench.run({"verify", record, "-p", usb0}), 10);
    EXPECT_THAT(bench.err(), HasSubstr("SN2222222"));
    EXPECT_THAT(bench.err(), HasSubstr("is not the radio that was written"));
    EXPECT_THAT(bench.err(), HasSubstr("SN1111111"));
    EXPECT_TRUE(fs::exists(record));
    for (const std::string& file : bench.backupFiles()) {
        EXPECT_FALSE(file.ends_with("-verified.json")) << file;
    }
}

TEST(PowerCyclePromptTest, GoesToTheTerminalAfterTypedInputIsDiscarded) {
    CliBench bench;
    auto& cable = bench.attach(usb0, RadioModel::zp5k);
    bench.setInput("\n", true);
    bench.onEnter([&] { cable.radio().powerCycle(); });
    // The console's terminal stream is kept apart from bench.err(), so the test can see where the
    // prompt goes.
    std::ostringstream terminal;
    std::vector<std::string> discardedAt;
    bench.environment().console.terminal = &terminal;
    // Each discard stores what the terminal held at that moment. A single "" means the discard ran
    // once, before anything was written to the terminal.
    bench.environment().console.discardTypedInput = [&] { discardedAt.push_back(terminal.str()); };

    ASSERT_EQ(bench.run({"program", "-m", "ZP5K", "-p", usb0}), 0) << bench.err();
    EXPECT_THAT(terminal.str(), HasSubstr("Power-cycle the radio on /dev/ttyUSB0"));
    EXPECT_THAT(bench.err(), Not(HasSubstr("Power-cycle")));
    // Once, before the question was asked.
    EXPECT_EQ(discardedAt, std::vector<std::string>{""});
}

TEST(PowerCyclePromptTest, DiscardingEmptiesTheTerminalsInputQueue) {
    PtyPair pty;
    // The slave is opened non-blocking so that an empty input queue shows as EAGAIN rather than
    // blocking the test.
    const int slave = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(::write(pty.master(), "\n", 1), 1);  // Enter, pressed during the write
    // Waiting up to 1000 ms for the line ensures it is queued before the discard runs.
    pollfd entry{slave, POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 1000), 1) << "the typed line never arrived";

    discardTypedInput(slave);

    char buffer[8];
    // After the discard, the read finds nothing queued.
    EXPECT_EQ(::read(slave, buffer, sizeof buffer), -1);
    EXPECT_EQ(errno, EAGAIN);
    ::close(slave);
}

/// A cable that raises `signal` in the program when the radio has been sent `after` blocks.
class SignallingPort final : public sim::ForwardingPort {
public:
    // `inner` is the real port, and all traffic passes through to it.
    SignallingPort(std::unique_ptr<SerialPort> inner, int signal, int after)
        : ForwardingPort(std::move(inner)), signal_(signal), after_(after) {}
    // The signal is raised synchronously inside the write, on the block whose number equals
    // `after`. The block itself is still passed on to the port.
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        // A 200-byte block write is the only frame of 231 bytes.
        if (count == 231 && ++blocks_ == after_) {
            std::raise(signal_);
        }
        return ForwardingPort::write(from, count);
    }

private:
    // This is the signal number given to std::raise.
    int signal_;
    // This is the 1-based count of block writes at which the signal is raised.
    int after_;
    // This counts the 231-byte writes seen so far.
    int blocks_ = 0;
};

TEST(WriteSignalsTest, ASignalDuringTheWriteWaitsForTheWriteItsRecordAndItsOutcome) {
    // Those a person or another program sends, and those the system raises for a reader gone or
    // a limit reached.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                             SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGRTMIN, SIGRTMAX}) {
        CliBench bench;
        bench.attach(usb0, RadioModel::zp5k);
        // An Enter is ready, but it must never be asked for. onEnter records whether the pass
        // reached the power-cycle prompt.
        bench.setInput("\n", true);
        bool enterAwaited = false;
        bench.onEnter([&] { enterAwaited = true; });
        // The link is wrapped so that every port the pass opens is a SignallingPort, which raises
        // the signal at block 300 of 630.
        Machine machine = bench.environment().machine;
        machine.link = [inner = machine.link, signal](const std::string& port) {
            LinkContext link = inner(port);
            link.openPort = [opener = link.openPort, signal](const std::string& path) {
                return std::unique_ptr<SerialPort>(
                    std::make_unique<SignallingPort>(opener(path), signal, 300));
            };
            return link;
        };
        std::ostringstream terminal;
        std::vector<int> ended;
        int status = -1;
        {
            // The notice goes to `terminal` at 80 columns. `ended` receives the held signal, where
            // the process would otherwise be ended by it.
            WriteSignals signals([&](const std::string& text) { terminal << text; }, 80,
                                 [&](int held) { ended.push_back(held); });
            status = programPass(cablesOf({usb0}, bench.backups()), RadioModel::zp5k,
                                 ChannelAnnounceMode::off, false, machine, bench.environment(),
                                 technicianPowerCycle(bench.environment()), &signals);
            // endIfHeld is called inside the scope, before WriteSignals is destroyed, so the held
            // signal is passed to `ended`.
            signals.endIfHeld();
        }
        // The write ran to the end despite the signal. Its record was kept, a verify command was
        // given, and the pass stopped before the power cycle.
        EXPECT_EQ(status, 0) << signal;
        EXPECT_EQ(ended, std::vector<int>{signal});
        EXPECT_THAT(terminal.str(), HasSubstr("The write cannot be stopped safely"));
        EXPECT_THAT(bench.out(), HasSubstr("ZP5K programmed"));
        EXPECT_THAT(bench.out() + bench.err(), HasSubstr(" verify "));
        EXPECT_FALSE(enterAwaited) << "the pass went on to the power cycle";
        const auto files = bench.backupFiles();
        EXPECT_EQ(
            std::count_if(files.begin(), files.end(),
                          [](const std::string& file) { return file.ends_with("-pending.json"); }),
            1)
            << signal;
    }
}

TEST(WriteSignalsTest, TheNoticeGoesAboveTheProgressLinesWhichAreDrawnAgainBeneathIt) {
    std::ostringstream terminal;
    sim::VirtualClock clock;
    // The board uses 60 columns and two lines, one for each port. The terminal stream is then
    // cleared so that only the note's output is checked.
    ProgressBoard board(terminal, true, 60, {"/dev/ttyUSB0", "/dev/ttyUSB1"});
    board.callback(0, clock)({ProgressPhase::writing, 300, 630});
    terminal.str({});

    // The notice is given 8.2 seconds left, and says "about 9 seconds".
    const std::string notice = WriteSignals::notice(8.2, 60);
    board.note(notice);
    // Back over both lines (and the ^C the terminal echoed beneath them), cleared, the notice,
    // then both lines anew: the next redraw goes back over them, not over the notice.
    EXPECT_EQ(terminal.str().substr(0, 8 + notice.size()), "\r\x1b[2A\x1b[J" + notice);
    EXPECT_THAT(notice, HasSubstr("about 9 seconds"));
    const std::string boardLines = terminal.str().substr(8 + notice.size());
    // The board's two lines are redrawn once, with no cursor movement back over the notice.
    EXPECT_EQ(std::count(boardLines.begin(), boardLines.end(), '\n'), 2);
    EXPECT_EQ(boardLines.find("\x1b[2A"), std::string::npos);
    std::istringstream lines(notice);
    for (std::string line; std::getline(lines, line);) {
        // Each line of the notice fits in 59 characters, one less than the 60-column width.
        EXPECT_LE(line.size(), 59u) << line;
    }
}

// With no write in progress, WriteSignals does not hold SIGTERM, so the default action kills the
// process before anything is printed.
TEST(WriteSignalsDeathTest, OutsideAWriteASignalEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            WriteSignals signals({});
            std::raise(SIGTERM);
            std::cerr << "went on";
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), Not(HasSubstr("went on")));
}

// SIGHUP is ignored before WriteSignals starts, and it stays ignored both before and during a
// write. The process reaches exit 0.
TEST(WriteSignalsDeathTest, ASignalTheProgramWasStartedToIgnoreStaysIgnored) {
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            WriteSignals signals({});
            std::raise(SIGHUP);
            if (signals.beginWrite()) {
                std::raise(SIGHUP);
                signals.endWrite();
            }
            signals.endIfHeld();
            std::cerr << "went on";
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), HasSubstr("went on"));
}

// SIGHUP raised during the write is held until endWrite. While it is held, beginWrite refuses a
// new write. endIfHeld then ends the process with SIGHUP.
TEST(WriteSignalsDeathTest, AHeldSignalEndsTheProgramWithItsStatusAfterTheWrite) {
    EXPECT_EXIT(
        {
            WriteSignals signals({});
            if (signals.beginWrite()) {
                std::raise(SIGHUP);
                std::cerr << "write finished";
                signals.endWrite();
            }
            // No other write starts once a signal is held.
            if (!signals.beginWrite()) {
                std::cerr << ", no new write";
            }
            signals.endIfHeld();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGHUP), HasSubstr("write finished, no new write"));
}

}  // namespace
}  // namespace ferrolink::cli::test
