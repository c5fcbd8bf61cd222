// Shared by the benchmarks that run a whole radio exchange through the real POSIX port on a
// pseudo-terminal, with the simulated radio on the other side pacing its bytes at 115200 baud 8N2.
//
// MeasuredPort wraps the port the link talks through (a sim::PtyCablePort, or the baseline's
// SleepingPort) and notes when the conversation begins and ends, how many requests it carried and
// how long the program took between the read that completed a reply and the next request.

#pragma once

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "bench/bench_ports.hpp"
#include "bench/scratch_folder.hpp"
#include "link/frames.hpp"
#include "link/link_context.hpp"
#include "sim/pty_radio.hpp"

namespace ferrolink::bench {

using SteadyClock = std::chrono::steady_clock;

/// Times the calling thread has given up its core to wait (voluntary context switches): each is
/// a wake-up to come.
inline long threadWaits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

inline double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double secondsOf(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

/// From writing the connection request to writing the closing request: the part of a read or
/// write the link spends time on. The modem pulse before it and the closing wait after it are
/// fixed pauses of the conversation.
struct ExchangeMarks {
    std::optional<SteadyClock::time_point> connectWritten;
    std::optional<SteadyClock::time_point> closingWritten;
    sim::WireCount wireAtClosing;
    double cpuAtConnect = 0;
    double cpuAtClosing = 0;
    long waitsAtConnect = 0;
    long waitsAtClosing = 0;
    std::size_t writes = 0;
    /// Requests written from the connection request up to the closing request: the exchanges
    /// the measured span holds.
    std::size_t requests = 0;
    std::size_t reads = 0;
    std::size_t emptyReads = 0;
    std::size_t waits = 0;
    /// Waits that asked for another count of bytes than the wait before: on the program's port
    /// each sets the terminal's minimum input count, one more system call.
    std::size_t countChanges = 0;
    /// Whether the port is the program's, whose count changes are system calls and whose first
    /// wait for a reply sleeps before its poll, or the baseline's, which sleeps whatever the count.
    bool programPort = true;
    /// System calls made through the port from the connection request up to the closing request:
    /// writes, reads, waits (a poll or a sleep, both for the first wait for a reply on the
    /// program's port) and changes of the minimum input count.
    std::size_t spanCalls = 0;
    /// Time from the read that completed a reply to the next request being written: what the
    /// program itself spends on each exchange once it has the reply in hand.
    Duration turnaround{};
    std::size_t turnarounds = 0;
    std::optional<SteadyClock::time_point> lastInput;
};

class MeasuredPort final : public ForwardingPort {
public:
    MeasuredPort(std::unique_ptr<SerialPort> inner, sim::PtyRadio& radio, ExchangeMarks& marks)
        : ForwardingPort(std::move(inner)), radio_(radio), marks_(marks) {}

    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        const IoResult result = ForwardingPort::read(into, capacity);
        ++marks_.reads;
        countCall();
        replyAwaited_ = replyAwaited_ && result.count <= 0;
        marks_.emptyReads += result.count <= 0 ? 1 : 0;
        if (result.count > 0) {
            marks_.lastInput = SteadyClock::now();
        }
        return result;
    }
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        const Bytes frame(from, from + count);
        if (marks_.lastInput) {
            marks_.turnaround += SteadyClock::now() - *marks_.lastInput;
            ++marks_.turnarounds;
            marks_.lastInput.reset();
        }
        if (!marks_.connectWritten && frame == NorixSerialReader::connect()) {
            marks_.connectWritten = SteadyClock::now();
            marks_.cpuAtConnect = threadCpuMilliseconds();
            marks_.waitsAtConnect = threadWaits();
            radio_.resetWireCount();
        }
        const bool closing = frame == NorixSerialReader::closingRequest();
        if (marks_.connectWritten && !marks_.closingWritten && !closing) {
            ++marks_.requests;
        }
        if (closing) {
            marks_.closingWritten = SteadyClock::now();
            marks_.cpuAtClosing = threadCpuMilliseconds();
            marks_.waitsAtClosing = threadWaits();
            marks_.wireAtClosing = radio_.wireCount();
        }
        ++marks_.writes;
        countCall();
        replyAwaited_ = true;
        return ForwardingPort::write(from, count);
    }
    bool waitForInput(Duration limit, std::size_t count) override {
        ++marks_.waits;
        countCall();
        // The program's port sleeps before its first poll for a reply (counted whether or not
        // the reply left it anything to sleep through), and sets the terminal's minimum input
        // count when it changes.
        if (replyAwaited_ && marks_.programPort) {
            countCall();
        }
        replyAwaited_ = false;
        if (count != lastCount_) {
            ++marks_.countChanges;
            lastCount_ = count;
            if (marks_.programPort) {
                countCall();
            }
        }
        return ForwardingPort::waitForInput(limit, count);
    }

private:
    void countCall() {
        if (marks_.connectWritten && !marks_.closingWritten) {
            ++marks_.spanCalls;
        }
    }

    sim::PtyRadio& radio_;
    ExchangeMarks& marks_;
    std::size_t lastCount_ = 1;
    bool replyAwaited_ = false;
};

/// A context whose ports are MeasuredPorts on `radio` around the ports `open` gives (the
/// pseudo-terminal's own by default), on the system clock.
inline LinkContext measuredContext(sim::PtyRadio& radio, ExchangeMarks& marks,
                                   std::filesystem::path backupFolder = {},
                                   PortOpener open = sim::PtyCablePort::open) {
    return {
        [&radio, &marks, open](const std::string& path) -> std::unique_ptr<SerialPort> {
            return std::make_unique<MeasuredPort>(open(path), radio, marks);
        },
        &SystemClock::shared(),
        std::move(backupFolder),
        {},
    };
}

/// The figures of one exchange.
struct ExchangeFigures {
    /// Elapsed from the connection request to the closing request, over the wire time of the
    /// bytes that crossed in that span.
    double wireRatio = 0;
    /// (elapsed - wire time) / requests: everything beyond the wire the program adds to an
    /// exchange, from the moment a reply is complete on the wire to the next request.
    double addedPerExchangeMs = 0;
    /// turnaround / turnarounds: the part of that spent after the program has read the reply.
    double turnaroundPerExchangeUs = 0;
    /// CPU time of the calling thread over the whole operation.
    double cpuMs = 0;
    /// System calls through the port per exchange, the request's write included.
    double callsPerExchange = 0;
    /// Times per exchange the reading thread waited and was woken again.
    double wakeupsPerExchange = 0;
};

inline ExchangeFigures figuresOf(const ExchangeMarks& marks, double wholeCpuMilliseconds) {
    const double exchange = secondsOf(*marks.closingWritten - *marks.connectWritten);
    const double wire = secondsOf(marks.wireAtClosing.wireTime());
    const double requests = static_cast<double>(std::max<std::size_t>(marks.requests, 1));
    const double turnarounds = static_cast<double>(std::max<std::size_t>(marks.turnarounds, 1));
    return {exchange / wire,
            (exchange - wire) / requests * 1e3,
            secondsOf(marks.turnaround) / turnarounds * 1e6,
            wholeCpuMilliseconds,
            static_cast<double>(marks.spanCalls) / requests,
            static_cast<double>(marks.waitsAtClosing - marks.waitsAtConnect) / requests};
}

/// Prints the exchange's counts and figures for a reader.
inline void printExchange(const ExchangeMarks& marks, double wholeCpuMilliseconds) {
    const Duration exchange = *marks.closingWritten - *marks.connectWritten;
    const Duration wire = marks.wireAtClosing.wireTime();
    const ExchangeFigures figures = figuresOf(marks, wholeCpuMilliseconds);
    std::printf("bytes to radio / from         %zu / %zu\n", marks.wireAtClosing.bytesToRadio,
                marks.wireAtClosing.bytesFromRadio);
    std::printf("requests                      %zu\n", marks.requests);
    std::printf("wire time of the exchange     %.3f s\n", secondsOf(wire));
    std::printf("exchange elapsed              %.3f s\n", secondsOf(exchange));
    std::printf("cpu of the exchange           %.0f ms\n", marks.cpuAtClosing - marks.cpuAtConnect);
    std::printf("port writes / reads (empty)   %zu / %zu (%zu)\n", marks.writes, marks.reads,
                marks.emptyReads);
    std::printf("waits for input (new counts)  %zu (%zu)\n", marks.waits, marks.countChanges);
    std::printf("port calls per exchange       %.2f\n", figures.callsPerExchange);
    std::printf("wake-ups per exchange         %.2f\n", figures.wakeupsPerExchange);
    std::printf("wire-time ratio               %.4f\n", figures.wireRatio);
    std::printf("added per exchange            %.3f ms\n", figures.addedPerExchangeMs);
    std::printf("turnaround per exchange       %.1f us\n", figures.turnaroundPerExchangeUs);
    std::printf("cpu                           %.0f ms\n", figures.cpuMs);
}

/// Prints `figures` as "figure <name>.<field> <value>" lines, the form the performance script
/// reads: fields ratio, added_ms, turnaround_us, cpu_ms, calls and wakeups.
inline void printFigureLines(const char* name, const ExchangeFigures& figures) {
    std::printf("figure %s.ratio %.4f\n", name, figures.wireRatio);
    std::printf("figure %s.added_ms %.3f\n", name, figures.addedPerExchangeMs);
    std::printf("figure %s.turnaround_us %.1f\n", name, figures.turnaroundPerExchangeUs);
    std::printf("figure %s.cpu_ms %.0f\n", name, figures.cpuMs);
    std::printf("figure %s.calls %.2f\n", name, figures.callsPerExchange);
    std::printf("figure %s.wakeups %.2f\n", name, figures.wakeupsPerExchange);
}

}  // namespace ferrolink::bench
