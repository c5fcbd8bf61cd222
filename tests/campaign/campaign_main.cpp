// The seeded fault campaign: many scenarios of reads, writes, power cycles, verifications and
// cable resets against a simulated radio with a random fault plan, in virtual time, checking
// after every step what must hold whatever goes wrong.
//
//     fault_campaign [--first SEED] [--count N]
//
// Prints one line per failing scenario with the command that replays it, and a summary line.
// Exits with 1 when any invariant was violated.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/campaign/scenario.hpp"
#include "tests/campaign/scenario_run.hpp"

int main(int argc, char** argv) {
    std::uint64_t first = 1;
    std::uint64_t count = 2000;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--first" && i + 1 < argc) {
            first = std::strtoull(argv[++i], nullptr, 10);
        } else if (argument == "--count" && i + 1 < argc) {
            count = std::strtoull(argv[++i], nullptr, 10);
        } else if (argument == "--verbose") {
            verbose = true;
        } else {
            std::cerr << "usage: " << argv[0] << " [--first SEED] [--count N] [--verbose]\n";
            return 2;
        }
    }

    // The backups of a campaign are scratch files: keep them in memory when the machine allows,
    // so that flushing them to disk does not set the pace.
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm")) {
        ::setenv("TMPDIR", "/dev/shm", 0);
    }

    using namespace ferrolink::campaign;
    std::uint64_t violations = 0;
    std::uint64_t failedScenarios = 0;
    Tally tally;
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        const Scenario scenario = drawScenario(seed);
        const auto result = runScenario(scenario, tally);
        const auto& found = result.violations;
        if (verbose || !found.empty()) {
            std::cout << "seed " << seed << ": " << describe(scenario) << '\n';
            for (const auto& step : result.steps) {
                std::cout << "  " << step << '\n';
            }
        }
        if (found.empty()) {
            continue;
        }
        ++failedScenarios;
        violations += found.size();
        for (const auto& violation : found) {
            std::cout << "  violation: " << violation << '\n';
        }
        std::cout << "  replay: " << argv[0] << " --first " << seed << " --count 1 --verbose\n";
    }
    std::cout << "fault campaign: scenarios run: " << count << " (seeds " << first << "-"
              << first + count - 1 << "), steps: " << tally.steps
              << ", failed steps: " << tally.failedSteps
              << ", verified writes: " << tally.verifiedWrites
              << ", invariant violations: " << violations << '\n';
    return failedScenarios == 0 ? 0 : 1;
}
