// The fleet ledger over a synthetic backup folder of many radios, made with the program's own
// writers: the ledger alone, and the digest check as throughput beside sha256sum over the same
// files in the same run.
//
//     bench_fleet_records [RADIOS] [FOLDER]
//
// RADIOS defaults to 10,000. With FOLDER, the fleet is made there unless it is already there, and
// kept, so later runs skip the minutes the writers' flushes to disk take.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/scratch_folder.hpp"
#include "records/digest_check.hpp"
#include "records/ledger_building.hpp"
#include "records/parallel_work.hpp"
#include "records/radio_status.hpp"
#include "support/fleet_folder.hpp"

namespace {

using namespace ferrolink;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int cables = 8;

/// Radio i of the fleet: most are read, written and verified; one in twenty is written and not
/// verified, one in twenty only read, and one in ten read a second time first.
void makeRadio(test_support::FleetFolder& cable, int i) {
    const RadioModel model = i % 2 == 0 ? RadioModel::zp5k : RadioModel::zp5ki;
    char serial[16];
    std::snprintf(serial, sizeof serial, "%s%07d", model == RadioModel::zp5k ? "5K" : "KI", i);
    if (i % 10 == 3) {
        cable.read(model, serial);
    }
    const auto before = cable.read(model, serial);
    if (i % 20 == 7) {
        return;
    }
    cable.write(before);
    if (i % 20 != 11) {
        cable.verify(before);
    }
}

/// The fleet in `folder`, one subfolder per cable as the command line makes them, each cable's
/// radios written by a thread of its own.
void makeFleet(const fs::path& folder, int radios) {
    std::vector<std::thread> threads;
    for (int c = 0; c < cables; ++c) {
        threads.emplace_back([&, c] {
            test_support::FleetFolder cable(folder / ("ttyUSB" + std::to_string(c)));
            for (int i = c; i < radios; i += cables) {
                makeRadio(cable, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double timed(Work&& work) {
    const auto start = Clock::now();
    work();
    return seconds(Clock::now() - start);
}

/// CPU seconds of this process, all threads.
double processCPU() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int radios = argc > 1 ? std::atoi(argv[1]) : 10'000;
    std::optional<bench::ScratchFolder> scratch;
    fs::path folder;
    if (argc > 2) {
        folder = argv[2];
    } else {
        scratch.emplace();
        folder = scratch->path() / "Norix Radio Backups";
    }
    if (!fs::exists(folder)) {
        std::cout << "Making " << radios << " radios' records in " << folder << "…\n" << std::flush;
        const double made = timed([&] { makeFleet(folder, radios); });
        std::printf("Made in %.0f s\n", made);
    }

    // The ledger alone, with the files' pages in memory (the first run brings them in).
    records::FleetLedger ledger = records::buildFleetLedger({folder});
    std::vector<double> ledgerTimes;
    double ledgerCPU = 0;
    for (int run = 0; run < 5; ++run) {
        const double cpuBefore = processCPU();
        ledgerTimes.push_back(timed([&] { ledger = records::buildFleetLedger({folder}); }));
        ledgerCPU += processCPU() - cpuBefore;
    }
    const records::FleetSummary summary = records::summarize(ledger);
    std::size_t recordCount = 0;
    for (const records::RadioHistory& radio : ledger.radios) {
        recordCount += radio.events.size();
    }
    std::printf("Ledger: %zu radios, %zu records, %zu damaged files\n", summary.radios, recordCount,
                summary.damagedFiles);
    std::printf("Ledger without --check: median %.3f s of 5 (CPU %.3f s per run, %u threads)\n",
                median(ledgerTimes), ledgerCPU / 5, records::machineThreads());
    std::printf(
        "figure ledger.radios %zu\nfigure ledger.records %zu\nfigure ledger.seconds %.3f\n"
        "figure ledger.cpu_seconds %.3f\n",
        summary.radios, recordCount, median(ledgerTimes), ledgerCPU / 5);

    // The files the check reads, for sha256sum.
    std::vector<fs::path> images;
    for (const records::RadioHistory& radio : ledger.radios) {
        for (const records::RecordEvent& event : radio.events) {
            images.push_back(event.image);
        }
    }
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    std::uint64_t bytes = 0;
    const fs::path list = folder.parent_path() / "bench-fleet-images.txt";
    {
        std::ofstream out(list, std::ios::binary);
        for (const fs::path& image : images) {
            bytes += fs::file_size(image);
            out << image.native() << '\0';
        }
    }
    const std::string sha256sum = "xargs -0 -a '" + list.string() + "' sha256sum > /dev/null";
    const std::string sha256sumParallel = "xargs -0 -a '" + list.string() + "' -n 500 -P " +
                                          std::to_string(records::machineThreads()) +
                                          " sha256sum > /dev/null";

    // Both read the same files from memory: one untimed pass each brings them in first.
    records::FleetLedger warm = ledger;
    records::checkDigests(warm);
    if (std::system(sha256sum.c_str()) != 0) {
        std::cerr << "sha256sum failed\n";
        return 1;
    }
    std::vector<double> checkTimes, sumTimes, parallelSumTimes;
    std::size_t mismatches = 0;
    for (int run = 0; run < 3; ++run) {
        records::FleetLedger checked = ledger;
        checkTimes.push_back(timed([&] { records::checkDigests(checked); }));
        mismatches = checked.problems.size();
        sumTimes.push_back(timed([&] { (void)std::system(sha256sum.c_str()); }));
        parallelSumTimes.push_back(timed([&] { (void)std::system(sha256sumParallel.c_str()); }));
    }
    fs::remove(list);
    const double megabytes = static_cast<double>(bytes) / 1e6;
    std::printf("Check: %zu files, %.0f MB, %zu problems\n", images.size(), megabytes, mismatches);
    std::printf("--check (%u threads):            median %.3f s of 3, %.0f MB/s\n",
                records::machineThreads(), median(checkTimes), megabytes / median(checkTimes));
    std::printf("sha256sum (one process):         median %.3f s of 3, %.0f MB/s\n",
                median(sumTimes), megabytes / median(sumTimes));
    std::printf("sha256sum (xargs -P %u):          median %.3f s of 3, %.0f MB/s\n",
                records::machineThreads(), median(parallelSumTimes),
                megabytes / median(parallelSumTimes));
    std::printf(
        "figure check.files %zu\nfigure check.megabytes %.0f\nfigure check.threads %u\n"
        "figure check.seconds %.3f\nfigure check.mb_per_s %.0f\nfigure sha256sum.seconds %.3f\n"
        "figure sha256sum.mb_per_s %.0f\nfigure sha256sum_parallel.seconds %.3f\n"
        "figure sha256sum_parallel.mb_per_s %.0f\n",
        images.size(), megabytes, records::machineThreads(), median(checkTimes),
        megabytes / median(checkTimes), median(sumTimes), megabytes / median(sumTimes),
        median(parallelSumTimes), megabytes / median(parallelSumTimes));
    return 0;
}
