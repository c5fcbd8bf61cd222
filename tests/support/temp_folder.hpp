#pragma once

#include <filesystem>
#include <vector>

namespace ferrolink::test_support {

/// A fresh, empty folder of its own under the system's temporary folder; removed with everything
/// in it (read-only files included) when the value goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The regular files in the folder, sorted by name.
    std::vector<std::filesystem::path> files() const;

private:
    std::filesystem::path path_;
};

}  // namespace ferrolink::test_support
