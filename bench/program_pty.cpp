// A full ZP5K write (630 blocks) through the real POSIX port on a pseudo-terminal, with the
// simulated radio on the other side pacing its bytes at 115200 baud 8N2 in real time. Prints how
// close the exchange comes to the time its bytes need on the wire, and the CPU time of the
// writing thread.
//
// The pseudo-terminal cannot take the DTR/RTS pulse; the port wrapper below accepts that one call
// and passes everything else to PosixSerialPort unchanged.

#include <time.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include "link/frames.hpp"
#include "link/identity.hpp"
#include "link/posix_serial_port.hpp"
#include "programming/radio_programming.hpp"
#include "sim/pty_radio.hpp"
#include "sim/sample_image.hpp"

namespace {

using namespace ferrolink;
using SteadyClock = std::chrono::steady_clock;

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// From writing the connection request to writing the closing request: the part of the write
/// the link spends time on. The modem pulse before it and the closing wait after it are fixed
/// pauses.
struct ExchangeMarks {
    std::optional<SteadyClock::time_point> connectWritten;
    std::optional<SteadyClock::time_point> closingWritten;
    sim::WireCount wireAtClosing;
    double cpuAtConnect = 0;
    double cpuAtClosing = 0;
    std::size_t reads = 0;
    std::size_t emptyReads = 0;
    std::size_t writes = 0;
    std::size_t waits = 0;
};

class PulseAcceptingPort final : public SerialPort {
public:
    PulseAcceptingPort(const std::string& path, sim::PtyRadio& radio, ExchangeMarks& marks)
        : port_(path), radio_(radio), marks_(marks) {}

    int applyLineSettings() override { return port_.applyLineSettings(); }
    int setModemLines(bool) override { return 0; }
    void flush() override { port_.flush(); }
    IoResult read(std::uint8_t* into, std::size_t capacity) override {
        const IoResult result = port_.read(into, capacity);
        ++marks_.reads;
        marks_.emptyReads += result.count <= 0 ? 1 : 0;
        return result;
    }
    IoResult write(const std::uint8_t* from, std::size_t count) override {
        const Bytes frame(from, from + count);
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

double secondsOf(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

}  // namespace

int main() {
    sim::PtyRadio radio(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()));
    const std::string identity = radio.withRadio(
        [](sim::SimulatedRadio& r) { return NorixSerialReader::printableIdentity(r.identity()); });
    const Bytes target = sim::makeSampleImage({.seed = 77});

    ExchangeMarks marks;
    const LinkContext context{
        [&](const std::string& path) -> std::unique_ptr<SerialPort> {
            return std::make_unique<PulseAcceptingPort>(path, radio, marks);
        },
        &SystemClock::shared(),
        {},
    };

    const double cpuStart = threadCpuMilliseconds();
    const auto started = SteadyClock::now();
    const int blocks = NorixSerialReader::programZP5K(radio.slavePath(), target, identity, context);
    const auto finished = SteadyClock::now();
    const double cpu = threadCpuMilliseconds() - cpuStart;
    const std::size_t stored =
        radio.withRadio([](sim::SimulatedRadio& r) { return r.storedWrites(); });
    radio.stop();

    const Duration exchange = *marks.closingWritten - *marks.connectWritten;
    const Duration wire = marks.wireAtClosing.wireTime();
    std::printf("blocks acknowledged / stored %d / %zu\n", blocks, stored);
    std::printf("bytes to radio / from        %zu / %zu\n", marks.wireAtClosing.bytesToRadio,
                marks.wireAtClosing.bytesFromRadio);
    std::printf("wire time of the exchange    %.3f s\n", secondsOf(wire));
    std::printf("exchange elapsed             %.3f s\n", secondsOf(exchange));
    std::printf("whole write                  %.3f s\n", secondsOf(finished - started));
    std::printf("cpu of the exchange          %.0f ms\n", marks.cpuAtClosing - marks.cpuAtConnect);
    std::printf("port writes / reads (empty) / waits %zu / %zu (%zu) / %zu\n", marks.writes,
                marks.reads, marks.emptyReads, marks.waits);
    std::printf("wire-time ratio %.3f, cpu %.0f ms\n", secondsOf(exchange) / secondsOf(wire), cpu);
    return 0;
}
