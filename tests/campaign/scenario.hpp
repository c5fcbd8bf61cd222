#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/radio_model.hpp"
#include "sim/fault_plan.hpp"

namespace ferrolink::campaign {

/// One step a technician takes with the radio on the cable.
enum class Step {
    read,
    program,
    powerCycle,
    verify,
    /// Resetting the cable (open, DTR/RTS pulse, flush, close), as the connection refresh does.
    refresh,
    /// Writing back the backup of the scenario's first read: a fresh read, then the write.
    restore,
};

/// One scenario: a radio, what is done with it, and everything that goes wrong meanwhile. The
/// same seed always draws the same scenario.
struct Scenario {
    std::uint64_t seed = 0;
    RadioModel model = RadioModel::zp5k;
    std::vector<Step> steps;
    sim::FaultPlan faults;
    /// Channel Announce of the write.
    bool channelAnnounce = false;
    /// After the write, the backup folder refuses its record (filled up meanwhile), and so does
    /// the fallback folder.
    bool recordRefused = false;
    bool fallbackRefused = false;
};

Scenario drawScenario(std::uint64_t seed);

/// One line per step and fault, for a failing seed's report.
std::string describe(const Scenario& scenario);

std::string_view stepName(Step step);

}  // namespace ferrolink::campaign
