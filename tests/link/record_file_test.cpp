#include "link/record_file.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "support/file_contents.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink {
namespace {

namespace fs = std::filesystem;
using test_support::contentsOf;
using test_support::modeOf;

TEST(RecordFileTest, WritesANewReadOnlyFileInAFreshFolder) {
    test_support::TempFolder temp;
    const fs::path folder = temp.path() / "Documents" / "Norix Radio Backups";
    createRecordFolder(folder);
    createRecordFolder(folder);  // already there: fine
    const Bytes contents{0x00, 0xFF, 0x52, 0x43};
    writeRecordFile(folder / "a.norixraw", contents);
    EXPECT_EQ(contentsOf(folder / "a.norixraw"), contents);
    EXPECT_EQ(modeOf(folder / "a.norixraw"), 0444u);
}

TEST(RecordFileTest, NeverReplacesAnExistingFile) {
    test_support::TempFolder temp;
    const fs::path path = temp.path() / "ZP5K-20261203-220500.norixraw";
    writeRecordFile(path, std::string_view("first"));
    try {
        writeRecordFile(path, std::string_view("second"));
        FAIL() << "replaced";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code().value(), EEXIST);
        EXPECT_EQ(error.path1(), path);
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
    }
    const Bytes first{'f', 'i', 'r', 's', 't'};
    EXPECT_EQ(contentsOf(path), first);
}

TEST(RecordFileTest, FolderErrorsCarryThePath) {
    test_support::TempFolder temp;
    writeRecordFile(temp.path() / "plain", std::string_view("x"));
    EXPECT_THROW(createRecordFolder(temp.path() / "plain" / "below"), fs::filesystem_error);
    try {
        writeRecordFile(temp.path() / "missing" / "file.json", std::string_view("{}"));
        FAIL() << "written";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code().value(), ENOENT);
        EXPECT_EQ(error.path1(), temp.path() / "missing" / "file.json");
    }
}

}  // namespace
}  // namespace ferrolink
