/*
 * Runs one read, write, record and verify pass over several cables. technicianPass builds the
 * WriteSignals and a way to tell the technician, then calls writePass, then lets a held signal end
 * the program. writePass runs guardedReadAndWrite for every cable under one ProgressBoard and
 * prints the outcomes. It then gathers the runs still awaiting verification. Only when a power
 * cycle is available and confirmed, and no signal is held, does it run verifyStep on a second
 * board over just those cables. Both phases share the one `runs` vector; `waitingIndex` maps a
 * second-phase index back into it.
 */
#include "cli/program_pass.hpp"

#include <istream>
#include <ostream>
#include <string>

#include "cli/run_output.hpp"

namespace ferrolink::cli {

namespace {

// The board's lines follow cable order, so a line's index is the index into `cables` and `runs`.
std::vector<std::string> portsOf(const std::vector<Cable>& cables) {
    std::vector<std::string> ports;
    for (const Cable& cable : cables) {
        ports.push_back(cable.port);
    }
    return ports;
}

// Joins the ports for the power-cycle question: ports A, B and C give "A, B and C", two give "A
// and B", one gives "A", and none give an empty string.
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

/// Reads and writes one radio. With `signals`, a held signal stops the read, keeps the write
/// from starting, or waits for the write and its record to end; `tell`, when given, tells the
/// technician so in place of the signals' own way.
void guardedReadAndWrite(RadioRun& run, const Cable& cable, const RadioWrite& write,
                         const LinkContext& link, WriteSignals* signals,
                         const WriteSignals::Tell& tell) {
    // Without signals the steps just run in order. writeStep skips the write on its own when the
    // read has already failed.
    if (signals == nullptr) {
        readStep(run, link);
        writeStep(run, write, link, cable.fallbackFolder);
        return;
    }
    LinkContext reading = link;
    // The read's progress goes through the signals, so a held signal can stop the read between
    // progress reports.
    reading.progress = signals->stoppingReads(link.progress);
    readStep(run, reading);
    // A failed read returns before beginWrite, so the write section is never entered for it.
    if (run.failed()) {
        return;
    }
    // The refused write is marked as a failure of the write step. The run then counts as failed
    // rather than as awaiting verification.
    if (!signals->beginWrite()) {
        run.failure = Failure{ExitCode::internal,
                              "Not written: the program was asked to end before the write."};
        run.failedStep = Step::write;
        return;
    }
    LinkContext writing = link;
    // The writing link's progress goes through the signals, which use the link's own clock and
    // `tell` to report a held signal.
    writing.progress = signals->tellingHeldSignal(link.progress, *link.clock, tell);
    writeStep(run, write, writing, cable.fallbackFolder);
    // endWrite comes only after writeStep, whose recordStep has saved the record. A held signal
    // therefore acts only once the record is on disk.
    signals->endWrite();
}

}  // namespace

int programPass(const std::vector<Cable>& cables, RadioModel model,
                ChannelAnnounceMode channelAnnounce, bool json, const Machine& machine,
                const Environment& environment, const PowerCycle& powerCycle,
                WriteSignals* signals) {
    return writePass(cables, model, companyWrite(channelAnnounce), {}, json, machine, environment,
                     powerCycle, signals);
}

int writePass(const std::vector<Cable>& cables, RadioModel model, const RadioWrite& write,
              const std::function<void(RadioRun&)>& prepare, bool json, const Machine& machine,
              const Environment& environment, const PowerCycle& powerCycle, WriteSignals* signals) {
    const Console& console = environment.console;
    std::vector<RadioRun> runs;
    for (const Cable& cable : cables) {
        // Every run is created before any cable's work begins, and `runs` never grows afterwards.
        // The pointers stored in `waiting` therefore stay valid.
        runs.emplace_back(cable.port, model);
        if (prepare) {
            prepare(runs.back());
        }
    }

    {
        // The board lives in its own block: its destructor closes it, drawing the final state
        // before any outcome is printed below.
        ProgressBoard board(*console.err, console.errIsTerminal, console.width, portsOf(cables));
        // The progress lines are redrawn in place: a notice goes above them.
        WriteSignals::Tell tell;
        // A notice goes through board.note only when the board is actually drawn on standard
        // error. Otherwise `tell` stays empty and WriteSignals uses its own way.
        if (signals != nullptr && signals->tells() && console.errIsTerminal) {
            tell = [&board](const std::string& text) { board.note(text); };
        }
        // Each callback touches only `runs[index]` and `cables[index]`, so the cables' work shares
        // no run.
        onEveryCable(cables, machine, board, [&](std::size_t index, const LinkContext& link) {
            guardedReadAndWrite(runs[index], cables[index], write, link, signals, tell);
            board.finish(index, runs[index].failed() ? "Failed" : "Written");
        });
    }
    // Read after the board is closed, so it includes any signal held during the writes.
    const bool ending = signals != nullptr && signals->heldSignal() != 0;
    if (!json) {
        // The last argument is true when the pass is known to stop after the write.
        printOutcomes(runs, environment, false, !powerCycle.available || ending);
    }

    std::vector<Cable> waitingCables;
    std::vector<const RadioRun*> waiting;
    std::vector<std::size_t> waitingIndex;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        if (runs[index].awaitingVerification()) {
            // The read-back and the report go where the record went: a folder that refused the
            // record is not counted on for them.
            Cable cable = cables[index];
            // A record failure together with a non-empty record means the record landed in the
            // fallback folder. For example, a record at /state/ferrolink/x-pending.json makes
            // /state/ferrolink this cable's folder.
            if (runs[index].recordFailure && !runs[index].record.empty()) {
                cable.folder = runs[index].record.parent_path();
            }
            waitingCables.push_back(cable);
            waiting.push_back(&runs[index]);
            waitingIndex.push_back(index);
        }
    }
    // Short-circuiting means `await` is called only when runs are waiting, a power cycle is
    // available and no signal is held. The question is asked at most once.
    if (waiting.empty() || !powerCycle.available || ending || !powerCycle.await(waiting)) {
        // The list of later verify commands is printed only for a power cycle that was offered but
        // not confirmed.
        if (!json && powerCycle.available && !ending && !waiting.empty()) {
            *console.err << "No power cycle was confirmed. Verify later with:\n";
            for (const RadioRun* run : waiting) {
                *console.err << "  "
                             << (run->record.empty()
                                     ? run->port + ": no record of the write is left to verify it"
                                     : verifyCommand(*run, environment.programName))
                             << "\n";
            }
        }
        if (json) {
            // In JSON every outcome is printed once, here, whether or not a power cycle happened.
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
        // Only the verified runs are printed here; every run's write outcome was printed before
        // the power cycle.
        for (const std::size_t index : waitingIndex) {
            const RadioRun& run = runs[index];
            outcomeStream(run, console)
                << outcomeText(run, environment.programName, false) << std::flush;
        }
    }
    return exitStatusOf(runs);
}

int technicianPass(const std::vector<Cable>& cables, RadioModel model, const RadioWrite& write,
                   const std::function<void(RadioRun&)>& prepare, bool json,
                   const Environment& environment) {
    const Console& console = environment.console;
    // The terminal is chosen in this order: the controlling terminal, then standard error when it
    // is a terminal, then none, which leaves `tell` empty.
    std::ostream* terminal = console.terminal        ? console.terminal
                             : console.errIsTerminal ? console.err
                                                     : nullptr;
    WriteSignals::Tell tell;
    if (terminal != nullptr) {
        // The leading newline starts the notice on its own line after any partial output.
        tell = [terminal](const std::string& text) { *terminal << "\n" << text << std::flush; };
    }
    WriteSignals signals(tell, console.width);
    const int status = writePass(cables, model, write, prepare, json, environment.machine,
                                 environment, technicianPowerCycle(environment), &signals);
    // endIfHeld comes only after writePass has printed every outcome. The status is returned when
    // no signal was held.
    signals.endIfHeld();
    return status;
}

PowerCycle technicianPowerCycle(const Environment& environment) {
    const Console& console = environment.console;
    // The power cycle is available only when standard input is a terminal.
    return {console.inIsTerminal, [&console](const std::vector<const RadioRun*>& waiting) {
                // An Enter typed during the read or the write must not count as the power
                // cycle's, and the question must be seen whatever standard error points at.
                if (console.discardTypedInput) {
                    console.discardTypedInput();
                }
                std::ostream& terminal = console.terminal ? *console.terminal : *console.err;
                const bool one = waiting.size() == 1;
                terminal << "\nPower-cycle the " << (one ? "radio" : "radios") << " on "
                         << joinedPorts(waiting) << " with " << (one ? "its cable" : "their cables")
                         << " attached, then press Enter to verify " << (one ? "it" : "them") << "."
                         << std::endl;
                std::string line;
                // Any line, even an empty one, confirms the power cycle. End of input or a read
                // error makes getline fail, which returns false.
                return static_cast<bool>(std::getline(*console.in, line));
            }};
}

}  // namespace ferrolink::cli
