/*
 * Decides whether a windowed program can start, by reading three environment variables through a
 * reader that tests can replace; off macOS it returns a one-line notice when none of them is set.
 */
#include "app/display_check.hpp"

#include <cstdlib>

namespace ferrolink {

namespace {

// A variable set to the empty string counts as unset.
bool isSet(const EnvironmentReader& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> missingDisplayNotice(std::string_view program,
                                                std::string_view commandLine,
                                                const EnvironmentReader& environment) {
#ifdef __APPLE__
    (void)program;
    (void)commandLine;
    (void)environment;
    return std::nullopt;
#else
    // Any one of the three is enough: a chosen Qt platform such as offscreen needs no display.
    if (isSet(environment, "QT_QPA_PLATFORM") || isSet(environment, "DISPLAY") ||
        isSet(environment, "WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    std::string line(program);
    line += ": no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); ";
    line += "run it under a virtual display with \"xvfb-run -a ";
    line += program;
    line += "\", or use the command-line front: \"";
    line += commandLine;
    line += "\".";
    return line;
#endif
}

std::optional<std::string> missingDisplayNotice(std::string_view program,
                                                std::string_view commandLine) {
    // The process's own environment, read with std::getenv.
    return missingDisplayNotice(program, commandLine,
                                [](const char* name) { return std::getenv(name); });
}

}  // namespace ferrolink
