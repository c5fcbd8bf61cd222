// A full ZP5K read through the real POSIX port on a pseudo-terminal, with the simulated radio on
// the other side pacing its bytes at 115200 baud 8N2 in real time. Prints how close the exchange
// comes to the time its bytes need on the wire, and the CPU time of the reading thread.
//
// The pseudo-terminal cannot take the DTR/RTS pulse; the port wrapper below accepts that one call
// and passes everything else to PosixSerialPort unchanged.

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "link/frames.hpp"
#include "link/posix_serial_port.hpp"
#include "link/radio_read.hpp"
#include "sim/pty_radio.hpp"
#include "sim/sample_image.hpp"

namespace {

using namespace ferrolink;
using SteadyClock = std::chrono::steady_clock;

/// When the conversation started and when the read's last exchange was over.
struct ExchangeMarks {
    std::optional<SteadyClock::time_point> connectWritten;
    std::optional<SteadyClock::time_point> closingWritten;
    sim::WireCount wireAtClosing;
    double cpuAtClosing = 0;
    std::size_t reads = 0;
    std::size_t emptyReads = 0;
    std::size_t waits = 0;
    /// Time from the read that completed a reply to the next request being written: the time
    /// the reading side itself adds to each exchange.
    Duration turnaround{};
    std::optional<SteadyClock::time_point> lastInput;
};

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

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
        }
        if (frame == NorixSerialReader::closingRequest()) {
            marks_.closingWritten = SteadyClock::now();
            marks_.wireAtClosing = radio_.wireCount();
            marks_.cpuAtClosing = threadCpuMilliseconds();
        }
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
    char folderTemplate[] = "/tmp/ferrolink-bench-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = folderTemplate;

    sim::PtyRadio radio(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()));
    ExchangeMarks marks;
    const LinkContext context{
        [&](const std::string& path) -> std::unique_ptr<SerialPort> {
            return std::make_unique<PulseAcceptingPort>(path, radio, marks);
        },
        &SystemClock::shared(),
        folder / "Norix Radio Backups",
    };

    radio.resetWireCount();
    const double cpuStart = threadCpuMilliseconds();
    const auto started = SteadyClock::now();
    const NorixLiveReadResult result =
        NorixSerialReader::readRadio(radio.slavePath(), RadioModel::zp5k, context);
    const auto finished = SteadyClock::now();
    const double cpu = threadCpuMilliseconds() - cpuStart;
    const sim::WireCount total = radio.wireCount();
    radio.stop();

    // The exchange: from writing the connection request to writing the closing request. The
    // 200 ms modem pulse before it and the closing wait after it are fixed pauses of the
    // conversation, not time the link spends.
    const Duration exchange = *marks.closingWritten - *marks.connectWritten;
    const Duration wire = marks.wireAtClosing.wireTime();
    const double ratio = secondsOf(exchange) / secondsOf(wire);

    std::printf("blocks read                %d\n", result.blockCount);
    std::printf("bytes to radio / from      %zu / %zu\n", total.bytesToRadio, total.bytesFromRadio);
    std::printf("wire time of the exchange  %.3f s\n", secondsOf(wire));
    std::printf("exchange elapsed           %.3f s\n", secondsOf(exchange));
    std::printf("whole read with backup     %.3f s\n", secondsOf(finished - started));
    std::printf("reader turnaround, total   %.1f ms\n", secondsOf(marks.turnaround) * 1e3);
    std::printf("cpu of the exchange        %.0f ms\n", marks.cpuAtClosing - cpuStart);
    std::printf("port reads (empty) / waits %zu (%zu) / %zu\n", marks.reads, marks.emptyReads,
                marks.waits);
    std::printf("wire-time ratio %.3f, cpu %.0f ms\n", ratio, cpu);

    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
