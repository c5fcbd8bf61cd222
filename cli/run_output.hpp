#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cli/environment.hpp"
#include "cli/radio_run.hpp"
#include "programming/verify_command.hpp"

namespace ferrolink::cli {

/// The command that verifies the run's saved write later, on the same cable.
std::string verifyCommand(const RadioRun& run, const std::string& programName);

/// What the run has come to, for the terminal: its failure with the window's wording and the
/// error's text, or the last step it completed with the files it wrote. A run awaiting
/// verification names the command that verifies it when `offerVerifyCommand` is set.
std::string outcomeText(const RadioRun& run, const std::string& programName,
                        bool offerVerifyCommand);

/// The run as one JSON object: "port", "model", "result" ("read", "programmed", "restored",
/// "verified" or "failed") and what the run produced: "radio_identity", "backup", "manifest",
/// "restored_backup" (a restore's),
/// "write_blocks_acknowledged", "pending_record", "verify_command", "after_backup", "report",
/// "verified_channels", or "failed_step" and "error"; "record_error" when the record is not
/// beside its backup ("pending_record" then names the fallback folder's), and "exit_code"
/// whenever the run's status is not 0.
nlohmann::json runJSON(const RadioRun& run, const std::string& programName);

/// Where the run's outcome is printed: standard error when its status is not 0 (a failure, a
/// record not saved where it belongs), else standard output.
std::ostream& outcomeStream(const RadioRun& run, const Console& console);

/// Writes `value` as one line of JSON with sorted keys.
void writeJSONLine(std::ostream& out, const nlohmann::json& value);

/// Prints each run's outcome: in JSON mode one object per run on standard output; otherwise the
/// outcome texts, successes on standard output and failures on standard error.
void printOutcomes(const std::vector<RadioRun>& runs, const Environment& environment, bool json,
                   bool offerVerifyCommand);

/// The exit status of a command over several runs: that of the first run whose status is not 0
/// (a failure, or a record not saved where it belongs), or 0.
int exitStatusOf(const std::vector<RadioRun>& runs);

}  // namespace ferrolink::cli
