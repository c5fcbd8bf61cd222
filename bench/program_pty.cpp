// A full ZP5K write (630 blocks) through the real POSIX port on a pseudo-terminal, the simulated
// radio on the other side pacing its bytes at 115200 baud 8N2 in real time, side by side with the
// same write through the baseline reader that sleeps 1 ms between looks. Prints, for each, how
// close the exchange comes to the time its bytes need on the wire, the CPU time of the writing
// thread and the system calls per exchange.
//
//     bench_program_pty [rounds] [--busy N]
//
// Rounds and busy processes: see bench/reader_rounds.hpp.

#include "bench/reader_rounds.hpp"
#include "link/identity.hpp"
#include "programming/radio_programming.hpp"
#include "sim/sample_image.hpp"

using namespace ferrolink;
using namespace ferrolink::bench;

int main(int argc, char** argv) {
    const RoundOptions options = roundOptions(argc, argv);
    const BusyProcesses busy(options.busy);
    sim::PtyRadio radio(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()),
                        sim::PtyRadio::Waiting::spin);
    const std::string identity = radio.withRadio(
        [](sim::SimulatedRadio& r) { return NorixSerialReader::printableIdentity(r.identity()); });
    const Bytes target = sim::makeSampleImage({.seed = 77});
    bool allWritten = true;

    std::vector<Reader> readers = linkAndBaseline("program");
    runRounds(options, readers, "program", [&](Reader& reader) {
        ExchangeMarks marks;
        marks.programPort = reader.programPort;
        const LinkContext context = measuredContext(radio, marks, {}, reader.open);
        const std::size_t storedBefore =
            radio.withRadio([](sim::SimulatedRadio& r) { return r.storedWrites(); });
        const double cpuStart = threadCpuMilliseconds();
        const auto started = SteadyClock::now();
        const int blocks =
            NorixSerialReader::programZP5K(radio.slavePath(), target, identity, context);
        const auto finished = SteadyClock::now();
        const double cpu = threadCpuMilliseconds() - cpuStart;
        const std::size_t stored =
            radio.withRadio([](sim::SimulatedRadio& r) { return r.storedWrites(); });
        allWritten = allWritten && blocks == 630;

        std::printf("== %s\n", reader.title);
        std::printf("blocks acknowledged / stored  %d / %zu\n", blocks, stored - storedBefore);
        std::printf("whole write                   %.3f s\n", secondsOf(finished - started));
        printExchange(marks, cpu);
        std::fflush(stdout);
        return figuresOf(marks, cpu);
    });
    radio.stop();
    return allWritten ? 0 : 1;
}
