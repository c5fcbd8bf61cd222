#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ferrolink::cli {

/// The exit status of ferrolink-cli: one for each kind of failure. These numbers are published
/// in the help and the manual page; a number never changes its meaning and is never reused.
enum class ExitCode : int {
    success = 0,
    /// Something the program did not expect; a fault of the program.
    internal = 1,
    /// The command line is not valid.
    usage = 2,
    /// The cable could not be opened or configured, or another program holds it.
    cable = 3,
    /// The radio did not answer, stopped answering, is not the radio expected, or holds no valid
    /// image. Nothing was written.
    radio = 4,
    /// Writing stopped: the radio did not enter the programming state or refused a block.
    writeStopped = 5,
    /// The write completed, but the power-cycle read-back did not match it.
    verificationMismatch = 6,
    /// A file could not be read or written, or a resource of the installation is missing.
    file = 7,
    /// A plan file, a record or a radio image file could be read but is not valid, or no longer
    /// holds what its record says.
    invalidFile = 8,
    /// A plan has validation issues.
    planIssues = 9,
    /// The write completed, but the power-cycled radio could not be read back to verify it: it
    /// did not answer, stopped answering, is not the radio written or holds no valid image. The
    /// write still awaits verification.
    readBackFailed = 10,
    /// The command did its work, but standard output or standard error could not be written:
    /// what it printed there (a record's path, the command that verifies it) is lost.
    outputLost = 11,
    /// The technician did not confirm the restore at the terminal. Nothing was sent to a radio.
    notConfirmed = 12,
};

/// The exit statuses with what each means, in number order, for the help and the tests.
struct ExitCodeMeaning {
    ExitCode code;
    std::string_view meaning;
};
const std::vector<ExitCodeMeaning>& exitCodeMeanings();

/// The exit-status table as the help prints it.
std::string exitCodeHelp();

/// A command line that parses but asks for something that cannot be done.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What went wrong, as the user reads it, and the exit status it gives.
struct Failure {
    ExitCode code = ExitCode::internal;
    std::string text;

    bool operator==(const Failure&) const = default;
};

/// The one mapping of every error the program can meet to its text and exit status. The texts are
/// the errors' own descriptions, the same the window shows.
Failure failureOf(std::exception_ptr error);

inline int exitStatus(ExitCode code) {
    return static_cast<int>(code);
}

}  // namespace ferrolink::cli
