// Shared by the benchmarks that run a whole radio exchange through the real POSIX port on a
// pseudo-terminal, with the simulated radio on the other side pacing its bytes at 115200 baud 8N2.
//
// The pseudo-terminal cannot take the DTR/RTS pulse; MeasuredPort accepts that one call, passes
// everything else to PosixSerialPort unchanged, and notes when the conversation begins and ends.

#pragma once

#include <time.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include "link/frames.hpp"
#include "link/link_context.hpp"
#include "link/posix_serial_port.hpp"
#include "sim/pty_radio.hpp"

namespace ferrolink::bench {

using SteadyClock = std::chrono::steady_clock;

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
    std::size_t writes = 0;
    std::size_t reads = 0;
    std::size_t emptyReads = 0;
    std::size_t waits = 0;
    /// Time from the read that completed a reply to the next request being written: what the
    /// program itself adds to each exchange.
    Duration turnaround{};
    std::optional<SteadyClock::time_point> lastInput;
};

class MeasuredPort final : public SerialPort {
public:
    MeasuredPort(const std::string& path, sim::PtyRadio& radio, ExchangeMarks& marks)
        : port_(path), radio_(radio), marks_(marks) {}

    int applyLineSettings() override { return port_.applyLineSettings(); }
    int setModemLines(bool) override { return 0; }
    void flush() override { port_.flush(); }
    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        const IoResult result = port_.read(into, capacity);
        ++marks_.reads;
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
            marks_.lastInput.reset();
        }
        if (!marks_.connectWritten && frame == NorixSerialReader::connect()) {
            marks_.connectWritten = SteadyClock::now();
            marks_.cpuAtConnect = threadCpuMilliseconds();
            radio_.resetWireCount();
        }
        if (frame == NorixSerialReader::closingRequest()) {
            marks_.closingWritten = SteadyClock::now();
            marks_.cpuAtClosing = threadCpuMilliseconds();
            marks_.wireAtClosing = radio_.wireCount();
        }
        ++marks_.writes;
        return port_.write(from, count);
    }
    void waitForInput(Duration limit) override {
        ++marks_.waits;
        port_.waitForInput(limit);
    }

private:
    PosixSerialPort port_;
    sim::PtyRadio& radio_;
    ExchangeMarks& marks_;
};

/// A context whose ports are MeasuredPorts on `radio`, on the system clock.
inline LinkContext measuredContext(sim::PtyRadio& radio, ExchangeMarks& marks,
                                   std::filesystem::path backupFolder = {}) {
    return {
        [&radio, &marks](const std::string& path) -> std::unique_ptr<SerialPort> {
            return std::make_unique<MeasuredPort>(path, radio, marks);
        },
        &SystemClock::shared(),
        std::move(backupFolder),
        {},
    };
}

/// Prints the exchange's figures; the last line reads "wire-time ratio 1.004, cpu 41 ms", with
/// the CPU time of the calling thread over the whole operation.
inline void printExchange(const ExchangeMarks& marks, double wholeCpuMilliseconds) {
    const Duration exchange = *marks.closingWritten - *marks.connectWritten;
    const Duration wire = marks.wireAtClosing.wireTime();
    std::printf("bytes to radio / from         %zu / %zu\n", marks.wireAtClosing.bytesToRadio,
                marks.wireAtClosing.bytesFromRadio);
    std::printf("wire time of the exchange     %.3f s\n", secondsOf(wire));
    std::printf("exchange elapsed              %.3f s\n", secondsOf(exchange));
    std::printf("program turnaround, total     %.1f ms\n", secondsOf(marks.turnaround) * 1e3);
    std::printf("cpu of the exchange           %.0f ms\n", marks.cpuAtClosing - marks.cpuAtConnect);
    std::printf("port writes / reads (empty)   %zu / %zu (%zu)\n", marks.writes, marks.reads,
                marks.emptyReads);
    std::printf("waits for input               %zu\n", marks.waits);
    std::printf("wire-time ratio %.3f, cpu %.0f ms\n", secondsOf(exchange) / secondsOf(wire),
                wholeCpuMilliseconds);
}

}  // namespace ferrolink::bench
