#include "link/link_context.hpp"
#include "link/backup_folder.hpp"

#include <gtest/gtest.h>

namespace ferrolink {
namespace {

namespace fs = std::filesystem;

/// A relative HOME would leave records naming their files from the folder the program ran in.
TEST(LinkContextTest, TheBackupFolderIsAbsoluteWhateverHomeIs) {
    const fs::path working = fs::current_path();
    const std::pair<fs::path, fs::path> cases[] = {
        {"/home/tech", "/home/tech/Documents/Norix Radio Backups"},
        {"tech", working / "tech/Documents/Norix Radio Backups"},
        {".", working / "./Documents/Norix Radio Backups"},
    };
    for (const auto& [home, expected] : cases) {
        EXPECT_EQ(backupFolderIn(home), expected) << home;
    }
    EXPECT_TRUE(LinkContext::system().backupFolder.is_absolute());
}

}  // namespace
}  // namespace ferrolink
