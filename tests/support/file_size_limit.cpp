/*
 * Sets a temporary RLIMIT_FSIZE for the lifetime of a FileSizeLimit: the constructor saves the old
 * SIGXFSZ action and limit before changing either, and the destructor puts both back.
 */
#include "support/file_size_limit.hpp"

#include <cerrno>
#include <system_error>

namespace ferrolink::test_support {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &previousAction_) != 0 ||
        ::getrlimit(RLIMIT_FSIZE, &previousLimit_) != 0) {
        throw std::system_error(errno, std::generic_category(), "FileSizeLimit");
    }
    // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise the
    // soft one back.
    rlimit limit = previousLimit_;
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        // errno is saved first because the sigaction call that undoes the signal change may
        // overwrite it.
        const int error = errno;
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
        throw std::system_error(error, std::generic_category(), "setrlimit");
    }
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

}  // namespace ferrolink::test_support
