/*
 * Checks configurationVerificationIssues, which compares an expected and an actual radio image
 * over the bytes the model writes and can read back. It reports each differing run as an inclusive
 * hex range, split at block starts, in address order and up to a limit. patternedImage and
 * differingIn build images that differ in exactly one chosen range, so each case shows which bytes
 * are compared and which are skipped.
 */
#include "programming/configuration_verification.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/rcd_document.hpp"

namespace ferrolink::NorixSerialReader {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

Bytes patternedImage() {
    Bytes image(radioImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Each byte is a fixed function of its index, so every case can be repeated.
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return image;
}

/// The image with every byte from `first` to `last` (both included) inverted.
Bytes differingIn(Bytes image, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last; ++i) {
        // No byte equals its complement, so every byte in the range differs.
        image[i] = static_cast<std::uint8_t>(~image[i]);
    }
    return image;
}

struct MismatchCase {
    std::string name;
    RadioModel model;
    std::size_t first;
    std::size_t last;
    std::vector<std::string> messages;

    // Test output shows the case name instead of its fields.
    friend void PrintTo(const MismatchCase& c, std::ostream* out) { *out << c.name; }
};

class ConfigurationMismatchTest : public testing::TestWithParam<MismatchCase> {};

TEST_P(ConfigurationMismatchTest, ReportsWrittenReadableRunsSplitAtBlocks) {
    const auto& c = GetParam();
    const Bytes expected = patternedImage();
    EXPECT_THAT(configurationVerificationIssues(expected, differingIn(expected, c.first, c.last),
                                                c.model, 8),
                ElementsAreArray(c.messages));
}

const auto zp5k = RadioModel::zp5k;
const auto zp5ki = RadioModel::zp5ki;

// Ranges are inclusive five-digit hex: OneRun's bytes 1000 to 1004 print as 0x003E8-0x003EC. A run
// over a block start splits there, so 890 to 900 becomes 890 to 893 and 894 to 900. ZP5K is
// compared up to 126394, so 126390 to 126400 reports only 126390 to 126394, while ZP5Ki ignores
// 126390. For ZP5Ki, 85200 to 85599 gives nothing, 85100 to 85250 reports the whole block 85100 to
// 85199, and 85500 to 85700 reports from 85600, split again at 85662.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationMismatchTest,
    testing::Values(
        MismatchCase{"OneRun", zp5k, 1000, 1004, {"Configuration mismatch at 0x003E8-0x003EC"}},
        MismatchCase{"RunAcrossABlockBoundary",
                     zp5k,
                     890,
                     900,
                     {"Configuration mismatch at 0x0037A-0x0037D",
                      "Configuration mismatch at 0x0037E-0x00384"}},
        MismatchCase{"Timestamp", zp5ki, 148, 153, {"Configuration mismatch at 0x00094-0x00099"}},
        MismatchCase{"NotWrittenBeforeTheFirstBlock", zp5ki, 100, 100, {}},
        MismatchCase{"ZP5KiNotWrittenAfterItsEnd", zp5ki, 126390, 126390, {}},
        MismatchCase{"ZP5KWrittenUpTo126394",
                     zp5k,
                     126390,
                     126400,
                     {"Configuration mismatch at 0x1EDB6-0x1EDBA"}},
        MismatchCase{"ZP5KiGapNotRead", zp5ki, 85200, 85599, {}},
        MismatchCase{"ZP5KGapBytesCompared",
                     zp5k,
                     85300,
                     85300,
                     {"Configuration mismatch at 0x14D34-0x14D34"}},
        // The last block of a readable range is read whole, so all of its bytes are compared.
        MismatchCase{"ZP5KiLastBlockOfARange",
                     zp5ki,
                     85100,
                     85250,
                     {"Configuration mismatch at 0x14C6C-0x14CCF"}},
        MismatchCase{"ZP5KiRangeResumes",
                     zp5ki,
                     85500,
                     85700,
                     {"Configuration mismatch at 0x14E60-0x14EBD",
                      "Configuration mismatch at 0x14EBE-0x14EC4"}}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigurationVerification, IdenticalImagesGiveNoIssues) {
    const Bytes image = patternedImage();
    for (const auto model : allRadioModels) {
        EXPECT_THAT(configurationVerificationIssues(image, image, model, 8), IsEmpty());
    }
}

TEST(ConfigurationVerification, StopsAtTheLimitWithTheLowestAddresses) {
    const Bytes expected = patternedImage();
    Bytes actual = expected;
    for (std::size_t i = 0; i < 20; ++i) {
        // Twenty single-byte differences 1000 apart, from 2000 to 21000, which is more than the
        // limit of 8.
        actual[2000 + 1000 * i] ^= 0xFF;
    }
    const auto issues = configurationVerificationIssues(expected, actual, zp5k, 8);
    ASSERT_EQ(issues.size(), 8u);
    EXPECT_EQ(issues.front(), "Configuration mismatch at 0x007D0-0x007D0");
    // The eighth lowest is 2000 + 7 × 1000 = 9000, which is 0x02328.
    EXPECT_EQ(issues.back(), "Configuration mismatch at 0x02328-0x02328");
}

TEST(ConfigurationVerification, IncompleteImageGivesOneMessage) {
    const Bytes expected = patternedImage();
    Bytes shortImage = expected;
    shortImage.pop_back();
    const std::vector<std::string> message{
        "The complete 130,000-byte radio image was not available for verification."};
    // A missing last byte in either image gives only this one message.
    EXPECT_EQ(configurationVerificationIssues(expected, shortImage, zp5ki, 8), message);
    EXPECT_EQ(configurationVerificationIssues(shortImage, expected, zp5k, 8), message);
}

}  // namespace
}  // namespace ferrolink::NorixSerialReader
