// Start-up of the window: from the moment the demo's window is started to its first frame on
// the screen, and the peak memory it has used by then. Runs window_first_frame (ferrolink-demo's
// window, which quits once its first frame has been painted) several times; the first run only
// warms the disk cache. Goal: under 0.5 s.
//
// On the display of DISPLAY or WAYLAND_DISPLAY when there is one, otherwise offscreen; run it as
// `xvfb-run -a build/bin/bench_window_startup` for an X server without a screen.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int runs = 9;

struct Run {
    double firstFrameMs = 0;
    /// As the demo measured it from the kernel's record of its start (10 ms resolution).
    std::string ownAccount;
    long peakKilobytes = 0;
};

std::filesystem::path demoPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "window_first_frame";
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

/// Starts the demo, waits for its first-frame line and for it to end.
Run runOnce(const std::filesystem::path& demo, const std::vector<std::string>& environment) {
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Qt's notes about the platform would drown the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> envp;
    for (const auto& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    const std::string program = demo.string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    close(out[1]);
    posix_spawn_file_actions_destroy(&actions);

    Run run;
    std::string pending;
    char buffer[512];
    ssize_t count = 0;
    while ((count = read(out[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<std::size_t>(count));
        std::size_t newline = 0;
        while ((newline = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            if (startsWith(line, "first frame")) {
                run.firstFrameMs = std::chrono::duration<double, std::milli>(
                                       std::chrono::steady_clock::now() - start)
                                       .count();
                run.ownAccount = line;
            }
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.peakKilobytes = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.firstFrameMs == 0) {
        std::fprintf(stderr, "window_first_frame did not report its first frame (status %d)\n",
                     status);
        std::exit(1);
    }
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const auto demo = demoPath();
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::string where;
    if (platform && *platform) {
        where = std::string("QT_QPA_PLATFORM=") + platform;
    } else if (display && *display) {
        where = std::string("X display ") + display;
    } else if (wayland && *wayland) {
        where = std::string("Wayland display ") + wayland;
    } else {
        environment.emplace_back("QT_QPA_PLATFORM=offscreen");
        where = "offscreen (no display)";
    }

    std::printf("window start-up of %s, %s\n", demo.c_str(), where.c_str());
    runOnce(demo, environment);  // warms the disk cache
    std::vector<double> times;
    std::vector<double> peaks;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(demo, environment);
        times.push_back(run.firstFrameMs);
        peaks.push_back(static_cast<double>(run.peakKilobytes) / 1024.0);
        std::printf("  run %d: first frame %.1f ms after start; peak memory %.1f MB (%s)\n", i + 1,
                    run.firstFrameMs, peaks.back(), run.ownAccount.c_str());
    }
    std::printf(
        "start-up to first frame: median %.1f ms, min %.1f ms, max %.1f ms (goal < 500 ms)\n",
        median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()));
    std::printf("peak memory: median %.1f MB, max %.1f MB\n", median(peaks),
                *std::max_element(peaks.begin(), peaks.end()));
    return 0;
}
