// A whole ZP5K restore through the real POSIX port on a pseudo-terminal, the simulated radio on
// the other side pacing its bytes at 115200 baud 8N2 in real time: the read before the restore
// (650 blocks, with its backup) and the write of the backup's 630 blocks. The radio was left by a
// company write that lost power half-way, in virtual time, before it is served on the
// pseudo-terminal. Prints the time of each phase and of the whole restore, how close the write
// comes to the time its bytes need on the wire, and the CPU time of the restoring thread over the
// whole restore.

#include "bench/pty_exchange.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_read.hpp"
#include "programming/company_write.hpp"
#include "programming/restore_write.hpp"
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
    const NorixLiveReadResult backup =
        NorixSerialReader::readRadio(cablePath, RadioModel::zp5k, virtualContext);
    cable.radio().faults().powerLossAfterBlock = 315;
    try {
        NorixSerialReader::writeCompanyConfiguration(cablePath, backup, ChannelAnnounceMode::on,
                                                     virtualContext);
    } catch (const NorixSerialError&) {
        // Cut half-way, as intended: the radio holds part of two images.
    }
    cable.radio().faults().powerLossAfterBlock.reset();
    cable.radio().powerCycle();
    // The restore's own files get names of their own, a second later than the backup's.
    cable.clock().advance(std::chrono::seconds(1));

    sim::PtyRadio radio(cable.radio(), sim::PtyRadio::Waiting::spin);
    ExchangeMarks readMarks;
    const LinkContext readContext = measuredContext(radio, readMarks, backups);
    ExchangeMarks marks;
    const LinkContext writeContext = measuredContext(radio, marks, backups);

    const double cpuStart = threadCpuMilliseconds();
    const auto started = SteadyClock::now();
    const NorixSerialReader::RestorePlan plan = NorixSerialReader::planRestore(backup.backupURL);
    const auto planned = SteadyClock::now();
    const NorixLiveReadResult before =
        NorixSerialReader::readBeforeRestore(radio.slavePath(), plan, readContext);
    const auto read = SteadyClock::now();
    const NorixPendingVerification pending =
        NorixSerialReader::writeRestore(radio.slavePath(), before, plan, writeContext);
    const auto finished = SteadyClock::now();
    const double cpu = threadCpuMilliseconds() - cpuStart;
    const bool restored =
        radio.withRadio([&](sim::SimulatedRadio& r) { return r.memory() == backup.rawData; });
    radio.stop();

    std::printf("blocks read / written          %d / %d\n", before.blockCount,
                pending.acknowledgedBlocks);
    std::printf("radio equal to its backup     %s\n", restored ? "yes" : "no");
    std::printf("backup loaded and checked     %.1f ms\n", secondsOf(planned - started) * 1e3);
    std::printf("read before the restore       %.3f s\n", secondsOf(read - planned));
    std::printf("write of the backup           %.3f s\n", secondsOf(finished - read));
    std::printf("whole restore                 %.3f s\n", secondsOf(finished - started));
    std::printf("== the write\n");
    printExchange(marks, cpu);
    printFigureLines("restore", figuresOf(marks, cpu));
    std::printf("figure restore.read_s %.3f\n", secondsOf(read - planned));
    std::printf("figure restore.write_s %.3f\n", secondsOf(finished - read));
    std::printf("figure restore.whole_s %.3f\n", secondsOf(finished - started));
    return restored && pending.acknowledgedBlocks == 630 ? 0 : 1;
}
