#include "cli/write_signals.hpp"

#include "cli/text_wrap.hpp"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ferrolink::cli {

namespace {

/// Every signal whose default action ends the program and that a handler can catch: those a
/// person or another program sends (Ctrl-C, Ctrl-\, kill, a closed terminal, the user signals,
/// timers, the real-time signals), and those the system raises for a limit (CPU time, file
/// size) or a reader gone (a broken pipe), where the call that caused it fails instead. Not
/// held: SIGKILL and SIGSTOP, which cannot be caught, and the signals of the program's own
/// faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS), after which it cannot go
/// on safely. The stop signals (Ctrl-Z) only pause it.
const std::vector<int>& endingSignals() {
    static const std::vector<int> signals = [] {
        std::vector<int> list{SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2,
                              SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
#ifdef SIGPOLL
        list.push_back(SIGPOLL);
#elif defined(SIGIO)
        list.push_back(SIGIO);
#endif
#ifdef SIGSTKFLT
        list.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
        list.push_back(SIGPWR);
#endif
#ifdef SIGLOST
        list.push_back(SIGLOST);
#endif
#ifdef SIGEMT
        list.push_back(SIGEMT);
#endif
#ifdef SIGRTMIN
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
            list.push_back(signal);
        }
#endif
        return list;
    }();
    return signals;
}

/// The state the handler reads and writes: lock-free, as a signal handler may touch only such.
std::atomic<int> writesGoingOn{0};
std::atomic<int> held{0};
static_assert(std::atomic<int>::is_always_lock_free);

/// The actions in place before, by signal number.
struct sigaction earlier[NSIG];

/// Before a first acknowledgement, a block is taken to need what one 200-byte block needs on the
/// wire at 115200 baud.
constexpr double nominalBlockSeconds = 0.025;

extern "C" void holdOrEnd(int signal) {
    if (writesGoingOn.load() > 0 || held.load() != 0) {
        int none = 0;
        held.compare_exchange_strong(none, signal);
        return;
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void endBySignal(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

/// What a read stopped by a held signal reports.
class StoppedBySignal : public std::runtime_error {
public:
    StoppedBySignal()
        : std::runtime_error("Stopped before writing: the program was asked to end.") {}
};

}  // namespace

WriteSignals::WriteSignals(Tell tell, int width, std::function<void(int signal)> end)
    : tell_(std::move(tell)), width_(width), end_(end ? std::move(end) : endBySignal) {
    writesGoingOn.store(0);
    held.store(0);
    struct sigaction action {};
    action.sa_handler = holdOrEnd;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts goes on, as the link expects of its reads and waits.
    action.sa_flags = SA_RESTART;
    for (const int signal : endingSignals()) {
        ::sigaction(signal, nullptr, &earlier[signal]);
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        if (earlier[signal].sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

WriteSignals::~WriteSignals() {
    for (const int signal : endingSignals()) {
        ::sigaction(signal, &earlier[signal], nullptr);
    }
}

bool WriteSignals::beginWrite() {
    writesGoingOn.fetch_add(1);
    if (held.load() != 0) {
        writesGoingOn.fetch_sub(1);
        return false;
    }
    return true;
}

void WriteSignals::endWrite() {
    writesGoingOn.fetch_sub(1);
}

int WriteSignals::heldSignal() const {
    return held.load();
}

ProgressCallback WriteSignals::stoppingReads(ProgressCallback progress) const {
    return [progress = std::move(progress)](const Progress& step) {
        if (held.load() != 0) {
            throw StoppedBySignal();
        }
        if (progress) {
            progress(step);
        }
    };
}

ProgressCallback WriteSignals::tellingHeldSignal(ProgressCallback progress, Clock& clock,
                                                 Tell tell) {
    struct Pace {
        std::optional<Duration> start;
        int startDone = 0;
    };
    auto pace = std::make_shared<Pace>();
    if (!tell) {
        tell = tell_;
    }
    return [this, progress = std::move(progress), &clock, pace,
            tell = std::move(tell)](const Progress& step) {
        if (progress) {
            progress(step);
        }
        if (step.phase != ProgressPhase::writing) {
            return;
        }
        if (!pace->start) {
            pace->start = clock.now();
            pace->startDone = step.done;
        }
        if (held.load() == 0 || told_.exchange(true)) {
            return;
        }
        const int left = step.total - step.done;
        const int done = step.done - pace->startDone;
        const double elapsed = std::chrono::duration<double>(clock.now() - *pace->start).count();
        const double perBlock = done > 0 ? elapsed / done : nominalBlockSeconds;
        if (tell) {
            tell(notice(perBlock * left, width_));
        }
    };
}

std::string WriteSignals::notice(double secondsLeft, int width) {
    const long seconds = std::max(1L, std::lround(std::ceil(secondsLeft)));
    return wrapped(
        "The write cannot be stopped safely: a radio written half-way does not work. "
        "It finishes in about " +
            std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
            "; then its outcome is printed, its record saved, and the program ends.",
        static_cast<std::size_t>(std::max(width - 1, 20)));
}

void WriteSignals::endIfHeld() const {
    if (const int signal = held.load(); signal != 0) {
        end_(signal);
    }
}

}  // namespace ferrolink::cli
