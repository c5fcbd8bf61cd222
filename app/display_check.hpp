#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ferrolink {

/// Reads one environment variable; null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

/// The one line a windowed program prints instead of starting when there is no display to show
/// its window on: neither DISPLAY nor WAYLAND_DISPLAY is set and no Qt platform was chosen with
/// QT_QPA_PLATFORM. It names `program` under xvfb-run and the command-line alternative
/// `commandLine`. Nothing when a display is there (and always on macOS, which has its own).
std::optional<std::string> missingDisplayNotice(std::string_view program,
                                                std::string_view commandLine,
                                                const EnvironmentReader& environment);

/// The same, for the process's own environment.
std::optional<std::string> missingDisplayNotice(std::string_view program,
                                                std::string_view commandLine);

}  // namespace ferrolink
