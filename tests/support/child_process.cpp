/*
 * Runs a callable in a forked child and hands its returned text back through a pipe; the parent
 * drains the pipe to end of file, then reaps the child with waitpid.
 */
#include "support/child_process.hpp"

#include <sys/wait.h>
#include <unistd.h>

namespace ferrolink::test_support {

std::string inChildProcess(const std::function<std::string()>& attempt, bool asNobody) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group is dropped first, since once the user id is dropped the process may no longer
        // change its group.
        const bool becameNobody = !asNobody || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        const std::string text = becameNobody ? attempt() : "no setuid";
        [[maybe_unused]] const auto written = ::write(channel[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[512];
    // read returns 0 only once every write end is closed, which is why the parent closes its own
    // copy before this loop.
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

}  // namespace ferrolink::test_support
