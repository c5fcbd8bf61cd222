#pragma once

#include <functional>
#include <vector>

#include "cli/cable_runs.hpp"
#include "cli/environment.hpp"
#include "cli/radio_run.hpp"
#include "cli/write_signals.hpp"

namespace ferrolink::cli {

/// How the radios get their power cycle between the write and the verification.
struct PowerCycle {
    /// Someone (or something) can power-cycle the radios now and say when it is done. When not,
    /// the pass stops after the write and prints the commands that verify later.
    bool available = false;
    /// Called once, with the runs whose writes await verification; returns false when the power
    /// cycle was not confirmed, which also stops the pass after the write.
    std::function<bool(const std::vector<const RadioRun*>& waiting)> await;
};

/// The Program command over every cable at once, one thread per cable: read and backup, company
/// write, the write saved for verification (in the cable's fallback folder when its backup
/// folder refuses it); then, when the power cycle is available and confirmed, the read-back
/// verification and report, beside the record. Prints each outcome (text or JSON) and
/// returns the exit status. `machine` supplies the radios' links. With `signals`, the writes hold
/// back the signals that end the program; once one is held, the pass ends after the writes, as
/// if no power cycle were available.
int programPass(const std::vector<Cable>& cables, RadioModel model,
                ChannelAnnounceMode channelAnnounce, bool json, const Machine& machine,
                const Environment& environment, const PowerCycle& powerCycle,
                WriteSignals* signals = nullptr);

/// The same pass with another write in place of the company configuration's (a restore's);
/// `prepare` sets up each cable's run before its read.
int writePass(const std::vector<Cable>& cables, RadioModel model, const RadioWrite& write,
              const std::function<void(RadioRun&)>& prepare, bool json, const Machine& machine,
              const Environment& environment, const PowerCycle& powerCycle,
              WriteSignals* signals = nullptr);

/// The pass as program and restore run it for the technician: with the technician's power cycle
/// (technicianPowerCycle), the signals that would end the program held back during the writes and
/// told on the controlling terminal (standard error when that is one, nobody without one), and the
/// program ended by a held signal once the pass has printed everything. Returns the exit status.
int technicianPass(const std::vector<Cable>& cables, RadioModel model, const RadioWrite& write,
                   const std::function<void(RadioRun&)>& prepare, bool json,
                   const Environment& environment);

/// The power cycle of a technician at a terminal: asks on the controlling terminal (standard error
/// without one) for the radios to be power-cycled, discards what was typed before the question,
/// and waits for Enter on standard input. Not available without a terminal there.
PowerCycle technicianPowerCycle(const Environment& environment);

}  // namespace ferrolink::cli
