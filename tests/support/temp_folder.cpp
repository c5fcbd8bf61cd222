/*
 * Creates a uniquely named folder under the system temporary folder and deletes it, with all it
 * holds, when the object goes; files lists the regular files directly inside it, sorted.
 */
#include "support/temp_folder.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ferrolink::test_support {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ferrolink-test-XXXXXX").string();
    // mkdtemp replaces the six X's in the string's own buffer, so on success pattern holds the
    // real folder's path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Every step below uses the error_code overloads, so a failure stops the cleanup instead of
    // throwing out of a destructor.
    std::error_code error;
    // Folders a test made read-only must be writable again before their files can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Permission is added before the iterator steps on, so it can then descend into that
        // folder.
        if (it->is_directory(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    // The iterator never visits the root folder itself, so it is made writable on its own.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

std::vector<std::filesystem::path> TempFolder::files() const {
    std::vector<std::filesystem::path> result;
    // Only the folder's top level is listed, and a folder that no longer exists makes this throw.
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        if (entry.is_regular_file()) {
            result.push_back(entry.path());
        }
    }
    // Sorting makes the order independent of the order the directory returns entries in.
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace ferrolink::test_support
