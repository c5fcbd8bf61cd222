#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ferrolink::test_support {

/// A file of the kind a user names by mistake where a data file belongs.
struct NonRegularFile {
    std::string kind;
    std::filesystem::path path;
};

/// Makes in `folder`, under `name` with the kind in front ("fifo-plan.csv"): a FIFO that nobody
/// writes to, and, where this process may make device nodes (as root), a character device that
/// reads as empty and swallows writes like /dev/null. Without that privilege the list holds the
/// FIFO only; `devicesMade` says which.
std::vector<NonRegularFile> makeNonRegularFiles(const std::filesystem::path& folder,
                                                const std::string& name,
                                                bool* devicesMade = nullptr);

}  // namespace ferrolink::test_support
