#pragma once

#include <vector>

#include "cli/command_line.hpp"

namespace ferrolink::cli {

/// Each command lives in its own file, registers its own options and help, and runs against the
/// environment it is given.

/// ports: the programming cables, as the window lists them.
void addPortsCommand(CLI::App& app, Environment& environment, Action& action);
/// read: read and back up the radio on each cable.
void addReadCommand(CLI::App& app, Environment& environment, Action& action);
/// program: read, write the company configuration, power cycle, verify, on each cable.
void addProgramCommand(CLI::App& app, Environment& environment, Action& action);
/// restore: write a radio's backup back into it, power cycle, verify.
void addRestoreCommand(CLI::App& app, Environment& environment, Action& action);
/// verify: verify a saved write after the power cycle.
void addVerifyCommand(CLI::App& app, Environment& environment, Action& action);
/// plan validate|convert|standard: the plan files.
void addPlanCommand(CLI::App& app, Environment& environment, Action& action);

/// records: the fleet's ledger over the record folders.
void addRecordsCommand(CLI::App& app, Environment& environment, Action& action);

/// diff: what differs between two images or plans, or what a write changed.
void addDiffCommand(CLI::App& app, Environment& environment, Action& action);

/// sheet: the radio sheet of verified writes, as a PDF.
void addSheetCommand(CLI::App& app, Environment& environment, Action& action);

/// doctor: what is wrong with each cable, who holds it, and which radio answers.
void addDoctorCommand(CLI::App& app, Environment& environment, Action& action);

/// The commands that need no simulated radio: all of the above.
std::vector<CommandRegistration> machineCommands();

}  // namespace ferrolink::cli
