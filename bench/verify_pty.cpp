// A full verification after a power cycle through the real POSIX port on a pseudo-terminal: the
// ZP5K read back with its backup, its channels, configuration bytes and slot order checked
// against the write, and the program report saved, with the simulated radio on the other side
// pacing its bytes at 115200 baud 8N2 in real time. The read before the write and the write
// itself run on a simulated cable in virtual time; the radio they leave, power-cycled, is then
// served on the pseudo-terminal. Prints how close the read-back comes to the time its bytes need
// on the wire, the time the program adds to each exchange, the time of the checks and the
// report, and the CPU time of the verifying thread.

#include "bench/pty_exchange.hpp"
#include "link/radio_read.hpp"
#include "programming/company_write.hpp"
#include "sim/sample_image.hpp"
#include "sim/simulated_cable.hpp"

using namespace ferrolink;
using namespace ferrolink::bench;

int main() {
    const ScratchFolder folder;
    const auto backups = folder.path() / "Norix Radio Backups";
    const std::string cablePath = "/dev/ttyUSB0";

    sim::SimulatedCable cable(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()));
    const LinkContext virtualContext = cable.context(backups);
    const NorixLiveReadResult before =
        NorixSerialReader::readRadio(cablePath, RadioModel::zp5k, virtualContext);
    const NorixPendingVerification pending = NorixSerialReader::writeCompanyConfiguration(
        cablePath, before, ChannelAnnounceMode::on, virtualContext);
    cable.radio().powerCycle();

    sim::PtyRadio radio(cable.radio(), sim::PtyRadio::Waiting::spin);
    ExchangeMarks marks;
    const LinkContext context = measuredContext(radio, marks, backups);

    const double cpuStart = threadCpuMilliseconds();
    const auto started = SteadyClock::now();
    const NorixSerialReader::VerifiedWrite verified =
        NorixSerialReader::verifyCompanyWrite(radio.slavePath(), pending, context);
    const auto finished = SteadyClock::now();
    const double cpu = threadCpuMilliseconds() - cpuStart;
    radio.stop();

    std::printf("blocks written / read back    %d / %d\n", pending.acknowledgedBlocks,
                verified.after.blockCount);
    std::printf("channels verified             %zu\n", verified.channels.size());
    std::printf("whole verification           %.3f s\n", secondsOf(finished - started));
    std::printf("after the closing request     %.1f ms (closing, backup, checks, report)\n",
                secondsOf(finished - *marks.closingWritten) * 1e3);
    printExchange(marks, cpu);
    printFigureLines("verify", figuresOf(marks, cpu));
    return verified.channels.size() == 32 ? 0 : 1;
}
