/*
 * Checks the generated sample memory image for several option sets. Each image must have the right
 * size, fixed header fields and announce bytes, and exactly 32 named records placed where
 * sampleRecordOffsets says. Further tests check that the default image is identical on every run,
 * that seed and record order change the output, that the default filler is mostly not 0xFF, and
 * that a record order that is not a permutation is refused.
 */
#include "sim/sample_image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "formats/digest.hpp"
#include "formats/rcd_codec.hpp"

namespace ferrolink::sim {
namespace {

// True when the half-open span [first, end) lies wholly inside one listed range. The gaps between
// the ranges, such as 85200 to 85600, match the start addresses at which the simulated ZP5Ki stays
// silent.
bool insideKiReadableRange(std::size_t first, std::size_t end) {
    const std::pair<std::size_t, std::size_t> ranges[] = {
        {0, 85200}, {85600, 96000}, {98800, 109000}, {110400, 120800}, {124200, 130000}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [&](auto range) { return first >= range.first && end <= range.second; });
}

struct ImageCase {
    const char* name;
    SampleImageOptions options;

    friend void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }
};

// Starts from default options and applies one change, so each case differs from the default only
// where its lambda says.
SampleImageOptions with(auto change) {
    SampleImageOptions options;
    change(options);
    return options;
}

const ImageCase imageCases[] = {
    {"default", {}},
    {"shuffled", with([](auto& o) { o.recordOrder = shuffledRecordOrder(7); })},
    {"noise", with([](auto& o) {
         o.filler = FillerVariant::noise;
         o.seed = 99;
     })},
    {"erased", with([](auto& o) { o.filler = FillerVariant::erased; })},
    {"announce on", with([](auto& o) {
         o.channelAnnounceOn = true;
         o.seed = 3;
     })},
};

class SampleImageCases : public ::testing::TestWithParam<ImageCase> {};

TEST_P(SampleImageCases, HoldsTheFixedFieldsAndExactlyTheThirtyTwoRecords) {
    const auto& options = GetParam().options;
    const Bytes image = makeSampleImage(options);
    ASSERT_EQ(image.size(), 130'000u);
    EXPECT_EQ(std::string(image.begin() + 2, image.begin() + 6), "RCDB");
    // The year is read as a 16-bit little-endian value at 148, the month as the single byte at
    // 150.
    EXPECT_EQ(readUInt16LE(image, 148), options.year);
    EXPECT_EQ(image[150], options.month);
    const Bytes announce(image.begin() + 1266, image.begin() + 1271);
    const Bytes announceOn{0xF4, 0xFF, 0xEE, 0xFF, 0x01};
    const Bytes announceOff{0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    // The five bytes at 1266 to 1270 must equal one of two fixed patterns, chosen by
    // channelAnnounceOn.
    EXPECT_EQ(announce, options.channelAnnounceOn ? announceOn : announceOff);

    const auto records = RCDCodec::scanRecords(image);
    const auto offsets = sampleRecordOffsets(options);
    ASSERT_EQ(records.size(), 32u);
    for (const auto& [key, record] : records) {
        SCOPED_TRACE(key);
        EXPECT_EQ(record.name, "CH " + key);
        // Each record must lie at the offset sampleRecordOffsets predicts for these options, so a
        // shuffled order moves records exactly as predicted.
        EXPECT_EQ(static_cast<std::size_t>(record.nameOffset), offsets.at(key));
        const auto offset = static_cast<std::size_t>(record.nameOffset);
        // Readable from a ZP5Ki and inside what a write covers (694 up to 126377).
        EXPECT_TRUE(insideKiReadableRange(offset, offset + 48));
        // A record spans 48 bytes from its name offset. It must start at or after 694 and end by
        // 126377; a record at 126329, for example, ends exactly at 126377.
        EXPECT_GE(offset, 694u);
        EXPECT_LE(offset + 48, 126'377u);
        for (std::uint16_t tone : {record.rxTone, record.txTone}) {
            // Only the top four bits of each tone are checked, and they must be 0x5 or 0x9.
            EXPECT_TRUE(tone >> 12 == 0x5 || tone >> 12 == 0x9) << std::hex << tone;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Options, SampleImageCases, ::testing::ValuesIn(imageCases),
                         [](const auto& info) {
                             // Spaces are replaced because gtest allows only letters, digits and
                             // underscores in test names, so "announce on" becomes announce_on.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(SampleImage, IsTheSameOnEveryRunAndMachine) {
    // The committed resource images are made from these bytes; a change here changes them.
    EXPECT_EQ(sha256Hex(makeSampleImage()), sha256Hex(makeSampleImage()));
    // The fixed digest pins the default image byte for byte, so any change to the generator fails
    // here.
    EXPECT_EQ(sha256Hex(makeSampleImage()),
              "fd130ec2e25ae5d1201d9a7df18aa40bb6f2002c8fd46bc75d69af12229f3b6d");
    EXPECT_EQ(shuffledRecordOrder(7), shuffledRecordOrder(7));
    EXPECT_NE(shuffledRecordOrder(7), shuffledRecordOrder(8));
}

TEST(SampleImage, SeedsAndOrdersGiveDifferentImages) {
    SampleImageOptions other;
    other.seed = 2;
    EXPECT_NE(makeSampleImage(), makeSampleImage(other));

    SampleImageOptions shuffled;
    shuffled.recordOrder = shuffledRecordOrder(1);
    const auto a = RCDCodec::scanRecords(makeSampleImage());
    const auto b = RCDCodec::scanRecords(makeSampleImage(shuffled));
    // Same channels, other places.
    EXPECT_EQ(a.at("D1").rxHz, b.at("D1").rxHz);
    EXPECT_NE(a.at("D1").nameOffset, b.at("D1").nameOffset);
}

TEST(SampleImage, StructuredFillerIsNotErasedMemory) {
    const Bytes image = makeSampleImage();
    const auto erased = std::count(image.begin(), image.end(), 0xFF);
    // Fewer than 65000 of the 130000 bytes may be 0xFF.
    EXPECT_LT(erased, static_cast<std::ptrdiff_t>(image.size() / 2));
}

TEST(SampleImage, RefusesAnOrderThatIsNotAPermutation) {
    SampleImageOptions options;
    // A duplicated key and then a list one entry short must each throw invalid_argument.
    options.recordOrder[1] = "D1";
    EXPECT_THROW(makeSampleImage(options), std::invalid_argument);
    options.recordOrder.pop_back();
    EXPECT_THROW(makeSampleImage(options), std::invalid_argument);
}

}  // namespace
}  // namespace ferrolink::sim
