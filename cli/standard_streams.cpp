#include "cli/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <ostream>

#include "cli/failure.hpp"

namespace ferrolink::cli {

void holdClosedStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) == -1) {
            // The lowest free number is the one just found closed.
            ::open("/dev/null", O_RDONLY);
        }
    }
}

int statusAfterOutput(int status, const Console& console) {
    const bool outLost = !console.out->flush();
    const bool errLost = !console.err->flush();
    if (!outLost && !errLost) {
        return status;
    }
    // With standard error lost there is nowhere to say so: the status alone tells.
    if (!errLost) {
        *console.err << "Standard output could not be written: what the command printed there "
                        "is lost.\n"
                     << std::flush;
    }
    return status == exitStatus(ExitCode::success) ? exitStatus(ExitCode::outputLost) : status;
}

}  // namespace ferrolink::cli
