/*
 * Builds the Environment used on a real machine. It sets up the console's standard streams and
 * terminal facts: which streams are terminals, the width of standard error, and whether the locale
 * allows tick and cross marks. It also sets up the machine's hooks: links to ports, the backup,
 * record and scratch folders, device names, the clock, cable descriptions and the doctor's system
 * view. The commands read everything through this object, which lets the demo copy the machine and
 * replace its link and backup folder.
 */
#include "cli/environment.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "cli/terminal.hpp"
#include "link/cable_discovery.hpp"

namespace ferrolink::cli {

namespace {

// Falls back to 80 columns when the descriptor is not a terminal, the ioctl fails, or it reports
// zero columns.
int terminalWidth(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

/// Whether the locale's character set, from the first of LC_ALL, LC_CTYPE and LANG that is set,
/// is UTF-8; the "C" locale is not.
bool utf8Locale() {
    // The first variable that is set and non-empty decides, even if it is not UTF-8: LC_ALL=C with
    // LANG=en_US.UTF-8 gives false.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string text(value);
            for (char& c : text) {
                // Folded to lower case so that "UTF-8", "utf-8" and "UTF8" all match.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            return text.find("utf-8") != std::string::npos ||
                   text.find("utf8") != std::string::npos;
        }
    }
    return false;
}

std::filesystem::path temporaryFolder() {
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    // "/tmp" when the standard library cannot name a temporary folder.
    return error ? std::filesystem::path("/tmp") : folder;
}

/// "$XDG_STATE_HOME/ferrolink", or "$HOME/.local/state/ferrolink" when that is not set or not an
/// absolute path (a relative one is to be ignored).
std::filesystem::path fallbackRecordFolder() {
    std::filesystem::path state;
    if (const char* folder = std::getenv("XDG_STATE_HOME"); folder != nullptr) {
        state = folder;
    }
    // An unset, empty or relative XDG_STATE_HOME all lead here.
    if (!state.is_absolute()) {
        state = homeFolder() / ".local" / "state";
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(state, error);
    // If making the path absolute fails, the path is used as it stands.
    return (error ? state : absolute) / "ferrolink";
}

}  // namespace

Environment systemEnvironment(std::string programName) {
    const LinkContext& system = LinkContext::system();
    Environment environment;
    // The width is taken from standard error, where the messages and wrapped texts go.
    environment.console = {&std::cin,
                           &std::cout,
                           &std::cerr,
                           ::isatty(STDIN_FILENO) == 1,
                           ::isatty(STDERR_FILENO) == 1,
                           terminalWidth(STDERR_FILENO)};
    // The controlling terminal and the discarding of typed input are set up only when standard
    // input is a terminal.
    if (environment.console.inIsTerminal) {
        environment.console.terminal = controllingTerminal();
        environment.console.discardTypedInput = [] { discardTypedInput(STDIN_FILENO); };
    }
    environment.console.checkMarks = utf8Locale();
    environment.machine = {
        [](const std::string&) {
            // Each link starts from the system context with its backup folder cleared; the
            // machine's own backup folder, the next field, keeps the system value.
            LinkContext link = LinkContext::system();
            link.backupFolder.clear();
            return link;
        },
        system.backupFolder,
        fallbackRecordFolder(),
        [] { return deviceNames(); },
        system.clock,
        temporaryFolder(),
        [](const RadioPort& port) { return describeCable(port); },
        [] { return doctor::DoctorSystem::current(); },
    };
    environment.programName = std::move(programName);
    return environment;
}

}  // namespace ferrolink::cli
