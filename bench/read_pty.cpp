// A full ZP5K read with backup through the real POSIX port on a pseudo-terminal, the simulated
// radio on the other side pacing its bytes at 115200 baud 8N2 in real time, side by side with the
// same read through a baseline reader that sleeps 1 ms between polls where the link waits in
// poll() until input comes or the deadline passes. Prints, for each, how close the exchange
// comes to the time its bytes need on the wire, the time the program adds to each exchange and
// the CPU time of the reading thread.
//
//     bench_read_pty [rounds]
//
// Each round reads once with each reader, the order alternating from round to round so that a
// drift in the machine's load weighs on both; the figures are the medians over the rounds.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/pty_exchange.hpp"
#include "link/radio_read.hpp"
#include "sim/sample_image.hpp"

using namespace ferrolink;
using namespace ferrolink::bench;

namespace {

struct Reader {
    const char* name;
    const char* title;
    PortOpener open;
    std::vector<ExchangeFigures> rounds;
};

ExchangeFigures readOnce(sim::PtyRadio& radio, Reader& reader,
                         const std::filesystem::path& backups) {
    ExchangeMarks marks;
    const LinkContext context = measuredContext(radio, marks, backups, reader.open);
    const double cpuStart = threadCpuMilliseconds();
    const auto started = SteadyClock::now();
    const NorixLiveReadResult result =
        NorixSerialReader::readRadio(radio.slavePath(), RadioModel::zp5k, context);
    const auto finished = SteadyClock::now();
    const double cpu = threadCpuMilliseconds() - cpuStart;

    std::printf("== %s\n", reader.title);
    std::printf("blocks read                   %d\n", result.blockCount);
    std::printf("whole read with backup        %.3f s\n", secondsOf(finished - started));
    printExchange(marks, cpu);
    std::fflush(stdout);
    return figuresOf(marks, cpu);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

ExchangeFigures medianOf(const std::vector<ExchangeFigures>& rounds) {
    auto field = [&rounds](double ExchangeFigures::*member) {
        std::vector<double> values;
        for (const auto& figures : rounds) {
            values.push_back(figures.*member);
        }
        return median(values);
    };
    return {field(&ExchangeFigures::wireRatio), field(&ExchangeFigures::addedPerExchangeMs),
            field(&ExchangeFigures::turnaroundPerExchangeUs), field(&ExchangeFigures::cpuMs)};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const ScratchFolder folder;
    const auto backups = folder.path() / "Norix Radio Backups";

    sim::PtyRadio radio(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()),
                        sim::PtyRadio::Waiting::spin);
    Reader readers[] = {
        {"read",
         "poll() until input or the deadline (the link as built)",
         sim::PtyCablePort::open,
         {}},
        {"baseline_read", "baseline: 1 ms sleep between polls", openSleepingPtyPort, {}},
    };
    for (int round = 0; round < rounds; ++round) {
        const bool pollFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            Reader& reader = readers[(turn == 0) == pollFirst ? 0 : 1];
            reader.rounds.push_back(readOnce(radio, reader, backups));
        }
    }
    radio.stop();

    std::printf("== median of %d round%s\n", rounds, rounds == 1 ? "" : "s");
    std::printf("%-28s %10s %16s %14s %8s\n", "reader", "wire ratio", "added/exchange",
                "turnaround", "cpu");
    for (const Reader& reader : readers) {
        const ExchangeFigures figures = medianOf(reader.rounds);
        std::printf("%-28s %10.4f %13.3f ms %11.1f us %5.0f ms\n", reader.name, figures.wireRatio,
                    figures.addedPerExchangeMs, figures.turnaroundPerExchangeUs, figures.cpuMs);
    }
    for (const Reader& reader : readers) {
        printFigureLines(reader.name, medianOf(reader.rounds));
    }
    std::printf("figure read.rounds %d\n", rounds);
    return 0;
}
