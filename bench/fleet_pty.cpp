// Several ZP5K radios on as many pseudo-terminals, each put through the whole pass on a thread
// of its own at the same time (read with backup, company write, power cycle, verification with
// its report), against one radio alone: the core functions the command-line front calls for
// each port it is given. The radios are served at 115200 baud 8N2 in real time. Prints the
// elapsed time of the group over that of the one radio; on cables of their own the radios do not
// share a wire, so 1.0 is what the program should come close to.
//
//     bench_fleet_pty [radios]
//
// The simulated radios sleep between events here instead of spinning: a spinning radio takes a
// core of its own, more than the machine may have for several.

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/pty_exchange.hpp"
#include "link/radio_read.hpp"
#include "programming/company_write.hpp"
#include "sim/sample_image.hpp"

using namespace ferrolink;
using namespace ferrolink::bench;

namespace {

struct Pass {
    double seconds = 0;
    double wireSeconds = 0;
    double cpuMs = 0;
    std::string error;
};

/// One radio's pass, as one port of the command-line front's program command runs it.
Pass runPass(sim::PtyRadio& radio, const std::filesystem::path& backups) {
    const LinkContext context{sim::PtyCablePort::open, &SystemClock::shared(), backups, {}};
    const std::string& port = radio.slavePath();
    Pass pass;
    radio.resetWireCount();
    const double cpuStart = threadCpuMilliseconds();
    const auto started = SteadyClock::now();
    try {
        const auto before = NorixSerialReader::readRadio(port, RadioModel::zp5k, context);
        const auto pending = NorixSerialReader::writeCompanyConfiguration(
            port, before, ChannelAnnounceMode::on, context);
        radio.withRadio([](sim::SimulatedRadio& r) { r.powerCycle(); });
        NorixSerialReader::verifyCompanyWrite(port, pending, context);
    } catch (const std::exception& error) {
        pass.error = error.what();
    }
    pass.seconds = secondsOf(SteadyClock::now() - started);
    pass.cpuMs = threadCpuMilliseconds() - cpuStart;
    pass.wireSeconds = secondsOf(radio.wireCount().wireTime());
    return pass;
}

std::unique_ptr<sim::PtyRadio> freshRadio() {
    return std::make_unique<sim::PtyRadio>(
        sim::SimulatedRadio(RadioModel::zp5k, sim::makeSampleImage()),
        sim::PtyRadio::Waiting::sleep);
}

/// Runs `count` radios at once; each keeps its backups and report in a folder of its own, as
/// backups of one model made in the same second would otherwise share a name. Returns the
/// passes and the elapsed time from the start to the last radio done.
double runGroup(std::size_t count, const std::filesystem::path& folder, std::vector<Pass>& passes) {
    std::vector<std::unique_ptr<sim::PtyRadio>> radios;
    for (std::size_t i = 0; i < count; ++i) {
        radios.push_back(freshRadio());
    }
    passes.assign(count, {});
    std::vector<std::thread> threads;
    const auto started = SteadyClock::now();
    for (std::size_t i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            passes[i] = runPass(*radios[i], folder / ("radio-" + std::to_string(i + 1)));
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    return secondsOf(SteadyClock::now() - started);
}

bool report(const char* title, const std::vector<Pass>& passes, double elapsed) {
    bool passed = true;
    std::printf("== %s: %.3f s\n", title, elapsed);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const Pass& pass = passes[i];
        std::printf("radio %zu  %.3f s, wire %.3f s (ratio %.4f), cpu %.0f ms%s%s\n", i + 1,
                    pass.seconds, pass.wireSeconds, pass.seconds / pass.wireSeconds, pass.cpuMs,
                    pass.error.empty() ? "" : ", failed: ", pass.error.c_str());
        passed = passed && pass.error.empty();
    }
    std::fflush(stdout);
    return passed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const ScratchFolder folder;

    std::vector<Pass> alone;
    const double aloneSeconds = runGroup(1, folder.path() / "alone", alone);
    bool passed = report("one radio alone", alone, aloneSeconds);

    std::vector<Pass> group;
    const double groupSeconds = runGroup(count, folder.path() / "group", group);
    const std::string title = std::to_string(count) + " radios at once";
    passed = report(title.c_str(), group, groupSeconds) && passed;

    std::printf("group / alone                 %.3f\n", groupSeconds / aloneSeconds);
    std::printf("figure fleet.radios %zu\n", count);
    std::printf("figure fleet.alone_s %.3f\n", aloneSeconds);
    std::printf("figure fleet.alone_ratio %.4f\n", alone[0].seconds / alone[0].wireSeconds);
    std::printf("figure fleet.group_s %.3f\n", groupSeconds);
    std::printf("figure fleet.ratio %.3f\n", groupSeconds / aloneSeconds);
    return passed ? 0 : 1;
}
