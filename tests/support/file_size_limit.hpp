#pragma once

#include <sys/resource.h>

#include <csignal>

namespace ferrolink::test_support {

/// Lowers the file-size limit of this process (RLIMIT_FSIZE) while the value lives, the way a full
/// disk stops a write: a write past `bytes` fails with EFBIG instead of raising SIGXFSZ, which is
/// ignored meanwhile. The earlier limit and signal handling come back when the value goes.
///
///     FileSizeLimit limit(100'000);
///     EXPECT_THROW(writeRecordFile(path, image), std::filesystem::filesystem_error);
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previousLimit_{};
    struct sigaction previousAction_ {};
};

}  // namespace ferrolink::test_support
