// A temporary folder for the backups and reports a benchmark writes.

#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace ferrolink::bench {

/// A temporary folder for backups and reports, removed with everything in it (backups are
/// read-only; they are made removable first).
class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/ferrolink-bench-XXXXXX";
        if (mkdtemp(name) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ferrolink::bench
