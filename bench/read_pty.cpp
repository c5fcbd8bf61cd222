// A full ZP5K read with backup through the real POSIX port on a pseudo-terminal, the simulated
// radio on the other side pacing its bytes at 115200 baud 8N2 in real time. Prints how close the
// exchange comes to the time its bytes need on the wire, and the CPU time of the reading thread.

#include <stdlib.h>

#include <filesystem>

#include "bench/pty_exchange.hpp"
#include "link/radio_read.hpp"
#include "sim/sample_image.hpp"

using namespace ferrolink;
using namespace ferrolink::bench;

int main() {
    char folderTemplate[] = "/tmp/ferrolink-bench-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = folderTemplate;

    sim::PtyRadio radio(sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()),
                        sim::PtyRadio::Waiting::spin);
    ExchangeMarks marks;
    const LinkContext context = measuredContext(radio, marks, folder / "Norix Radio Backups");

    const double cpuStart = threadCpuMilliseconds();
    const auto started = SteadyClock::now();
    const NorixLiveReadResult result =
        NorixSerialReader::readRadio(radio.slavePath(), RadioModel::zp5k, context);
    const auto finished = SteadyClock::now();
    const double cpu = threadCpuMilliseconds() - cpuStart;
    radio.stop();

    std::printf("blocks read                   %d\n", result.blockCount);
    std::printf("whole read with backup        %.3f s\n", secondsOf(finished - started));
    printExchange(marks, cpu);

    // Backups are read-only; make them removable again.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
