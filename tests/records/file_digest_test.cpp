#include "records/file_digest.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "formats/digest.hpp"
#include "support/file_contents.hpp"
#include "support/temp_folder.hpp"

namespace ferrolink::records {
namespace {

namespace fs = std::filesystem;

/// The digest of a file read in pieces: all of it, to its end even past the size it had when
/// opened, and not a byte past the limit.
TEST(FileDigest, ReadsToTheEndAndNoFurtherThanTheLimit) {
    test_support::TempFolder folder;
    // More than one piece of a megabyte, the last one short.
    const std::string big(2 * 1024 * 1024 + 7, 'x');
    const fs::path bigFile = folder.path() / "big";
    std::ofstream(bigFile, std::ios::binary) << big;
    // Where there is no such file, its cases are left out.
    const test_support::GrowingFile growing = test_support::growingFile();

    struct Case {
        const char* name;
        fs::path path;
        std::uint64_t limit;
        std::string contents;
        std::error_code error;
    };
    const auto tooLarge = std::make_error_code(std::errc::file_too_large);
    const Case cases[] = {
        {"several pieces", bigFile, big.size(), big, {}},
        {"more than its size when opened", growing.path, 100'000, growing.contents, {}},
        {"larger than the limit", bigFile, big.size() - 1, "", tooLarge},
        {"grows past the limit", growing.path, 3, "", tooLarge},
    };
    for (const Case& c : cases) {
        if (c.path == growing.path && growing.contents.size() <= 3) {
            continue;
        }
        SCOPED_TRACE(c.name);
        std::size_t read = 0;
        try {
            EXPECT_EQ(sha256OfFile(c.path, c.limit, [&](std::size_t count) { read += count; }),
                      sha256Hex(Bytes(c.contents.begin(), c.contents.end())));
            EXPECT_EQ(read, c.contents.size());
            EXPECT_FALSE(c.error) << "read";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), c.error);
            EXPECT_EQ(error.path1(), c.path);
            EXPECT_LE(read, c.limit);
        }
    }
}

}  // namespace
}  // namespace ferrolink::records
