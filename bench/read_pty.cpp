// A full ZP5K read with backup through the real POSIX port on a pseudo-terminal, the simulated
// radio on the other side pacing its bytes at 115200 baud 8N2 in real time, side by side with the
// same read through a baseline reader that sleeps 1 ms between looks where the link waits in
// poll() until the reply is whole or the deadline passes. Prints, for each, how close the
// exchange comes to the time its bytes need on the wire, the time the program adds to each
// exchange, the CPU time of the reading thread and the system calls per exchange.
//
//     bench_read_pty [rounds] [--busy N]
//
// Rounds and busy processes: see bench/reader_rounds.hpp.

#include "bench/reader_rounds.hpp"
#include "link/radio_read.hpp"
#include "sim/sample_image.hpp"

using namespace ferrolink;
using namespace ferrolink::bench;

int main(int argc, char** argv) {
    const RoundOptions options = roundOptions(argc, argv);
    const BusyProcesses busy(options.busy);
    const ScratchFolder folder;
    const auto backups = folder.path() / "Norix Radio Backups";

    sim::PtyRadio radio(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()),
                        sim::PtyRadio::Waiting::spin);
    std::vector<Reader> readers = linkAndBaseline("read");
    runRounds(options, readers, "read", [&](Reader& reader) {
        ExchangeMarks marks;
        marks.programPort = reader.programPort;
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
    });
    radio.stop();
    return 0;
}
