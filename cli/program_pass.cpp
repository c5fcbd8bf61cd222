#include "cli/program_pass.hpp"

#include <istream>
#include <ostream>
#include <string>

#include "cli/run_output.hpp"

namespace ferrolink::cli {

namespace {

std::vector<std::string> portsOf(const std::vector<Cable>& cables) {
    std::vector<std::string> ports;
    for (const Cable& cable : cables) {
        ports.push_back(cable.port);
    }
    return ports;
}

std::string joinedPorts(const std::vector<const RadioRun*>& runs) {
    std::string text;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        if (index > 0) {
            text += index + 1 == runs.size() ? " and " : ", ";
        }
        text += runs[index]->port;
    }
    return text;
}

}  // namespace

int programPass(const std::vector<Cable>& cables, RadioModel model,
                ChannelAnnounceMode channelAnnounce, bool json, const Machine& machine,
                const Environment& environment, const PowerCycle& powerCycle) {
    const Console& console = environment.console;
    std::vector<RadioRun> runs;
    for (const Cable& cable : cables) {
        runs.emplace_back(cable.port, model);
    }

    {
        ProgressBoard board(*console.err, console.errIsTerminal, console.width, portsOf(cables));
        onEveryCable(cables, machine, board, [&](std::size_t index, const LinkContext& link) {
            readStep(runs[index], link);
            writeStep(runs[index], channelAnnounce, link);
            board.finish(index, runs[index].failed() ? "Failed" : "Written");
        });
    }
    if (!json) {
        printOutcomes(runs, environment, false, !powerCycle.available);
    }

    std::vector<Cable> waitingCables;
    std::vector<const RadioRun*> waiting;
    std::vector<std::size_t> waitingIndex;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        if (runs[index].awaitingVerification()) {
            waitingCables.push_back(cables[index]);
            waiting.push_back(&runs[index]);
            waitingIndex.push_back(index);
        }
    }
    if (waiting.empty() || !powerCycle.available || !powerCycle.await(waiting)) {
        if (!json && powerCycle.available && !waiting.empty()) {
            *console.err << "No power cycle was confirmed. Verify later with:\n";
            for (const RadioRun* run : waiting) {
                *console.err << "  " << verifyCommand(*run, environment.programName) << "\n";
            }
        }
        if (json) {
            printOutcomes(runs, environment, true, true);
        }
        return exitStatusOf(runs);
    }

    {
        ProgressBoard board(*console.err, console.errIsTerminal, console.width,
                            portsOf(waitingCables));
        onEveryCable(waitingCables, machine, board,
                     [&](std::size_t index, const LinkContext& link) {
                         RadioRun& run = runs[waitingIndex[index]];
                         verifyStep(run, link);
                         board.finish(index, run.failed() ? "Failed" : "Verified");
                     });
    }
    if (json) {
        printOutcomes(runs, environment, true, false);
    } else {
        for (const std::size_t index : waitingIndex) {
            const RadioRun& run = runs[index];
            (run.failed() ? *console.err : *console.out)
                << outcomeText(run, environment.programName, false) << std::flush;
        }
    }
    return exitStatusOf(runs);
}

PowerCycle technicianPowerCycle(const Environment& environment) {
    const Console& console = environment.console;
    return {console.inIsTerminal, [&console](const std::vector<const RadioRun*>& waiting) {
                const bool one = waiting.size() == 1;
                *console.err << "\nPower-cycle the " << (one ? "radio" : "radios") << " on "
                             << joinedPorts(waiting) << " with "
                             << (one ? "its cable" : "their cables")
                             << " attached, then press Enter to verify " << (one ? "it" : "them")
                             << "." << std::endl;
                std::string line;
                return static_cast<bool>(std::getline(*console.in, line));
            }};
}

}  // namespace ferrolink::cli
