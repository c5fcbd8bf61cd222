#pragma once

#include <string>
#include <vector>

#include "tests/campaign/scenario.hpp"

namespace ferrolink::campaign {

/// Counts over a whole campaign, so its summary shows that failures and successes both ran.
struct Tally {
    std::uint64_t steps = 0;
    std::uint64_t failedSteps = 0;
    std::uint64_t verifiedWrites = 0;
};

/// What a scenario did and broke.
struct ScenarioResult {
    /// One line per step: its name and how it ended.
    std::vector<std::string> steps;
    /// Every invariant violated, each naming its step.
    std::vector<std::string> violations;
};

/// Runs the scenario's steps in order against a fresh simulated radio and backup folder.
ScenarioResult runScenario(const Scenario& scenario, Tally& tally);

}  // namespace ferrolink::campaign
