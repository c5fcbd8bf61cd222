/*
 * Opens a pseudo-terminal master, grants and unlocks its slave and keeps the slave's path; the
 * destructor closes the master only.
 */
#include "support/pty_pair.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace ferrolink::test_support {

PtyPair::PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // If any step fails, an opened master is closed before throwing, as no destructor runs after a
    // constructor throws.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        if (master_ >= 0) {
            ::close(master_);
        }
        throw std::runtime_error("no pseudo-terminal");
    }
    // ptsname returns a static buffer, so the path is copied into the string before another call
    // can overwrite it.
    slavePath_ = ::ptsname(master_);
}

PtyPair::~PtyPair() {
    ::close(master_);
}

void PtyPair::openToEveryone() const {
    if (::chmod(slavePath_.c_str(), 0666) != 0) {
        throw std::runtime_error("cannot open the pseudo-terminal to everyone");
    }
}

}  // namespace ferrolink::test_support
