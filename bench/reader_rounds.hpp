// Runs one radio operation with the link as built and with the baseline reader, side by side, in
// rounds, optionally with busy processes beside them, and prints the medians. Shared by
// bench_read_pty and bench_program_pty:
//
//     bench_read_pty [rounds] [--busy N]
//
// Each round runs the operation once with each reader, the order alternating from round to round
// so that a drift in the machine's load weighs on both; the figures are the medians over the
// rounds. With --busy N the benchmark starts N processes that spin on the processor for the whole
// run, as other work on the machine would.

#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_ports.hpp"
#include "bench/pty_exchange.hpp"

namespace ferrolink::bench {

struct RoundOptions {
    int rounds = 1;
    int busy = 0;
};

/// Reads `[rounds] [--busy N]`; exits with a usage line on anything else.
inline RoundOptions roundOptions(int argc, char** argv) {
    RoundOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--busy" && i + 1 < argc) {
            options.busy = std::max(0, std::atoi(argv[++i]));
        } else if (!argument.empty() &&
                   argument.find_first_not_of("0123456789") == std::string::npos) {
            options.rounds = std::max(1, std::atoi(argument.c_str()));
        } else {
            std::fprintf(stderr, "usage: %s [rounds] [--busy N]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

/// Processes that spin on the processor while they live: the load of other work beside the
/// benchmark.
class BusyProcesses {
public:
    explicit BusyProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                volatile unsigned long spin = 0;
                while (true) {
                    spin = spin + 1;
                }
            }
            if (child > 0) {
                children_.push_back(child);
            }
        }
    }
    ~BusyProcesses() {
        for (const pid_t child : children_) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

    int count() const { return static_cast<int>(children_.size()); }

private:
    std::vector<pid_t> children_;
};

/// One way of reading the port, and its figures round by round.
struct Reader {
    std::string name;   // the prefix of its figure lines
    const char* title;  // the heading of its output
    PortOpener open;
    bool programPort;
    std::vector<ExchangeFigures> rounds;
};

/// The link as built, on the pseudo-terminal's port, and the baseline that sleeps 1 ms between
/// looks; figure lines named `<operation>` and `baseline_<operation>`.
inline std::vector<Reader> linkAndBaseline(const std::string& operation) {
    return {
        {operation,
         "the link as built: a sleep until the reply can be nearly whole, then poll()",
         sim::PtyCablePort::open,
         true,
         {}},
        {"baseline_" + operation,
         "baseline: 1 ms sleep between looks",
         openSleepingPtyPort,
         false,
         {}},
    };
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline ExchangeFigures medianOf(const std::vector<ExchangeFigures>& rounds) {
    auto field = [&rounds](double ExchangeFigures::*member) {
        std::vector<double> values;
        for (const auto& figures : rounds) {
            values.push_back(figures.*member);
        }
        return median(values);
    };
    return {field(&ExchangeFigures::wireRatio),
            field(&ExchangeFigures::addedPerExchangeMs),
            field(&ExchangeFigures::turnaroundPerExchangeUs),
            field(&ExchangeFigures::cpuMs),
            field(&ExchangeFigures::callsPerExchange),
            field(&ExchangeFigures::wakeupsPerExchange)};
}

/// Runs `once` for each reader in each round, alternating the order, then prints each round's
/// ratio and the medians, as a table and as figure lines (plus `<prefix>.rounds` and
/// `<prefix>.busy`).
inline void runRounds(const RoundOptions& options, std::vector<Reader>& readers, const char* prefix,
                      const std::function<ExchangeFigures(Reader&)>& once) {
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t turn = 0; turn < readers.size(); ++turn) {
            const std::size_t index = round % 2 == 0 ? turn : readers.size() - 1 - turn;
            readers[index].rounds.push_back(once(readers[index]));
        }
    }
    std::printf("== %d round%s, %d busy process%s beside\n", options.rounds,
                options.rounds == 1 ? "" : "s", options.busy, options.busy == 1 ? "" : "es");
    for (const Reader& reader : readers) {
        std::printf("%-22s wire ratio by round:", reader.name.c_str());
        for (const auto& figures : reader.rounds) {
            std::printf(" %.4f", figures.wireRatio);
        }
        std::printf("\n");
    }
    std::printf("== median\n");
    std::printf("%-22s %10s %16s %14s %8s %14s %16s\n", "reader", "wire ratio", "added/exchange",
                "turnaround", "cpu", "calls/exchange", "wake-ups/exchange");
    for (const Reader& reader : readers) {
        const ExchangeFigures figures = medianOf(reader.rounds);
        std::printf("%-22s %10.4f %13.3f ms %11.1f us %5.0f ms %14.2f %16.2f\n",
                    reader.name.c_str(), figures.wireRatio, figures.addedPerExchangeMs,
                    figures.turnaroundPerExchangeUs, figures.cpuMs, figures.callsPerExchange,
                    figures.wakeupsPerExchange);
    }
    for (const Reader& reader : readers) {
        printFigureLines(reader.name.c_str(), medianOf(reader.rounds));
    }
    std::printf("figure %s.rounds %d\n", prefix, options.rounds);
    std::printf("figure %s.busy %d\n", prefix, options.busy);
}

}  // namespace ferrolink::bench
