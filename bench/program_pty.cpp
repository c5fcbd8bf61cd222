// A full ZP5K write (630 blocks) through the real POSIX port on a pseudo-terminal, the simulated
// radio on the other side pacing its bytes at 115200 baud 8N2 in real time. Prints how close the
// exchange comes to the time its bytes need on the wire, and the CPU time of the writing thread.

#include "bench/pty_exchange.hpp"
#include "link/identity.hpp"
#include "programming/radio_programming.hpp"
#include "sim/sample_image.hpp"

using namespace ferrolink;
using namespace ferrolink::bench;

int main() {
    sim::PtyRadio radio(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()),
                        sim::PtyRadio::Waiting::spin);
    const std::string identity = radio.withRadio(
        [](sim::SimulatedRadio& r) { return NorixSerialReader::printableIdentity(r.identity()); });
    const Bytes target = sim::makeSampleImage({.seed = 77});
    ExchangeMarks marks;
    const LinkContext context = measuredContext(radio, marks);

    const double cpuStart = threadCpuMilliseconds();
    const auto started = SteadyClock::now();
    const int blocks = NorixSerialReader::programZP5K(radio.slavePath(), target, identity, context);
    const auto finished = SteadyClock::now();
    const double cpu = threadCpuMilliseconds() - cpuStart;
    const std::size_t stored =
        radio.withRadio([](sim::SimulatedRadio& r) { return r.storedWrites(); });
    radio.stop();

    std::printf("blocks acknowledged / stored  %d / %zu\n", blocks, stored);
    std::printf("whole write                   %.3f s\n", secondsOf(finished - started));
    printExchange(marks, cpu);
    printFigureLines("program", figuresOf(marks, cpu));
    return blocks == 630 ? 0 : 1;
}
