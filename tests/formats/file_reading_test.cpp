/*
 * Tests readFileText and readFileBytes. They read a whole regular file up to a byte limit and
 * otherwise throw a filesystem_error carrying the code and the path. Each case goes through both
 * readers and through the form that fills a caller's string.
 */
#include "formats/file_reading.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>

#include "formats/file_kind_error.hpp"
#include "support/file_contents.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink {
namespace {

namespace fs = std::filesystem;

/// The one reader of whole files: what it gives and what it refuses, with a fresh buffer and with
/// one kept from an earlier, longer file.
TEST(FileReadingTest, ReadsRegularFilesWholeAndRefusesTheRest) {
    test_support::TempFolder folder;
    const auto file = [&](const std::string& name, const std::string& contents) {
        std::ofstream(folder.path() / name, std::ios::binary) << contents;
        return folder.path() / name;
    };
    const fs::path fifo = folder.path() / "fifo";
    // The FIFO has no writer, so the reader has to reject it as not regular without blocking on
    // it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big(100'000, 'x');
    // Where there is no such file, its cases are left out.
    const test_support::GrowingFile growing = test_support::growingFile();

    struct Case {
        const char* name;
        fs::path path;
        std::size_t limit;
        std::string expected;
        std::error_code error;
    };
    const Case cases[] = {
        {"empty", file("empty", ""), 10, "", {}},
        {"exactly the limit", file("ten", "0123456789"), 10, "0123456789", {}},
        {"larger than a first piece", file("big", big), big.size(), big, {}},
        {"one byte over", file("eleven", "0123456789A"), 10, "",
         std::make_error_code(std::errc::file_too_large)},
        {"more than its size when opened", growing.path, 100'000, growing.contents, {}},
        {"grows past the limit", growing.path, 3, "",
         std::make_error_code(std::errc::file_too_large)},
        {"grows, with no limit",
         growing.path,
         std::numeric_limits<std::size_t>::max(),
         growing.contents,
         {}},
        {"a FIFO", fifo, 10, "", make_error_code(FileKindError::notRegular)},
        {"a folder", folder.path(), 10, "", std::make_error_code(std::errc::is_a_directory)},
        {"nothing there", folder.path() / "none", 10, "",
         std::make_error_code(std::errc::no_such_file_or_directory)},
    };
    // This buffer is longer than any expected result, so reading into it must replace its contents
    // rather than leave a tail of y's.
    std::string kept(200'000, 'y');
    for (const Case& c : cases) {
        // A growing file of three bytes or fewer could not pass the limit of 3, so all of its
        // cases are skipped.
        if (c.path == growing.path && growing.contents.size() <= 3) {
            continue;
        }
        SCOPED_TRACE(c.name);
        try {
            // The three reads must agree. A throw in any of them jumps to the catch, and if a case
            // expects an error and none came, the check after the reads fails.
            EXPECT_EQ(readFileText(c.path, c.limit), c.expected);
            const Bytes bytes = readFileBytes(c.path, c.limit);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected);
            readFileText(c.path, c.limit, kept);
            EXPECT_EQ(kept, c.expected);
            EXPECT_FALSE(c.error) << "read";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), c.error);
            // The error must name the path exactly as it was asked for.
            EXPECT_EQ(error.path1(), c.path);
        }
    }
}

}  // namespace
}  // namespace ferrolink
