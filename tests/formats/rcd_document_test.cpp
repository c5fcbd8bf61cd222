/*
 * Tests RCDCodec::scanRecords, which finds channel records anywhere in an image by their name and
 * frequencies, and the RCDDocument constructor, which accepts an image only when the container
 * check passes and all 32 records are found. putRecord writes a single record into a buffer so
 * each naming and size rule can be tried alone.
 */
#include <gtest/gtest.h>

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "formats/rcd_error.hpp"
#include "image_fixture.hpp"

namespace ferrolink {
namespace {

using testing::fixtureImage;
using testing::fixtureRecordOffset;
using testing::putRecord;

TEST(RecordScanTest, FindsAllThirtyTwoDefaultRecords) {
    const auto records = RCDCodec::scanRecords(fixtureImage());
    ASSERT_EQ(records.size(), 32u);
    // Records are keyed by slot label; in the fixture A1's name starts at byte 4000 and its tones
    // decode as 0x529E and 0x9013.
    const RCDRecord& a1 = records.at("A1");
    EXPECT_EQ(a1.name, "CH A1");
    EXPECT_EQ(a1.nameOffset, 4000);
    EXPECT_EQ(a1.rxHz, 440'212'500u);
    EXPECT_EQ(a1.txHz, 445'212'500u);
    EXPECT_EQ(a1.rxTone, 0x529E);
    EXPECT_EQ(a1.txTone, 0x9013);
    EXPECT_EQ(a1.mode, ChannelMode::analog);
    EXPECT_EQ(records.at("D16").mode, ChannelMode::digital);
}

TEST(RecordScanTest, NameAndFrequencyRules) {
    struct Case {
        std::string name;
        std::uint32_t rxHz;
        std::uint32_t txHz;
        bool found;
        std::string key;
    };
    // A record's name must be "CH " followed by an uppercase A or D and a slot from 1 to 16 in at
    // most three digits, leading zeros allowed; both frequencies must lie in
    // 400,000,000–500,000,000 Hz inclusive, in either order. "CH A016" maps to the key "A16".
    const Case cases[] = {
        {"CH D01", 440'000'000, 440'000'000, true, "D1"},
        {"CH A016", 440'000'000, 440'000'000, true, "A16"},
        {"CH D17", 440'000'000, 440'000'000, false, ""},
        {"CH D0", 440'000'000, 440'000'000, false, ""},
        {"CH DX", 440'000'000, 440'000'000, false, ""},
        {"CH D1A", 440'000'000, 440'000'000, false, ""},
        {"CH D0001", 440'000'000, 440'000'000, false, ""},
        {"CH X1", 440'000'000, 440'000'000, false, ""},
        {"ch D1", 440'000'000, 440'000'000, false, ""},
        {"Dispatch", 440'000'000, 440'000'000, false, ""},
        {"CH D1", 399'999'999, 440'000'000, false, ""},
        {"CH D1", 440'000'000, 500'000'001, false, ""},
        {"CH D1", 400'000'000, 500'000'000, true, "D1"},
        {"CH D1", 500'000'000, 400'000'000, true, "D1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.rxHz) + "/" + std::to_string(c.txHz));
        // Each case uses a fresh zeroed buffer with the record at offset 10, so either exactly one
        // record or none can be found.
        Bytes image(200, 0);
        putRecord(image, 10, c.name, c.rxHz, c.txHz);
        const auto records = RCDCodec::scanRecords(image);
        if (!c.found) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.at(c.key).name, c.name);
        EXPECT_EQ(records.at(c.key).nameOffset, 10);
    }
}

TEST(RecordScanTest, LaterDuplicateWins) {
    Bytes image(300, 0);
    // "CH A5" and "CH A05" share the key A5; the record at the higher offset replaces the earlier
    // one.
    putRecord(image, 0, "CH A5", 440'000'000, 440'000'000);
    putRecord(image, 120, "CH A05", 450'000'000, 450'000'000);
    const auto records = RCDCodec::scanRecords(image);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.at("A5").nameOffset, 120);
    EXPECT_EQ(records.at("A5").rxHz, 450'000'000u);
}

TEST(RecordScanTest, RecordNeedsSixtyFiveBytesToTheEnd) {
    struct Case {
        std::size_t size;
        std::size_t offset;
        bool found;
    };
    // A record needs 65 bytes from its name to the end of the image: 300 − 235 = 65 is found, 300
    // − 236 = 64 is not.
    const Case cases[] = {{64, 0, false}, {65, 0, true}, {300, 235, true}, {300, 236, false}};
    for (const Case& c : cases) {
        Bytes image(c.size, 0xFF);
        // The buffer is grown with zeros so putRecord has room near the end, then cut back to the
        // case's size, leaving a record truncated at the image end.
        image.resize(std::max(c.size, c.offset + 48), 0);
        putRecord(image, c.offset, "CH D1", 440'000'000, 440'000'000);
        image.resize(c.size);
        EXPECT_EQ(RCDCodec::scanRecords(image).size(), c.found ? 1u : 0u)
            << c.size << " " << c.offset;
    }
}

TEST(RCDDocumentTest, AcceptsFullImage) {
    const Bytes image = fixtureImage();
    const RCDDocument document(image, RadioModel::zp5ki);
    // The document's url follows the model, giving "/ZP5Ki-live.norixraw" here.
    EXPECT_EQ(document.url, "/ZP5Ki-live.norixraw");
    EXPECT_EQ(document.model, RadioModel::zp5ki);
    EXPECT_EQ(document.data, image);
    EXPECT_EQ(document.records.size(), 32u);
}

TEST(RCDDocumentTest, Refusals) {
    Bytes renamed = fixtureImage();
    // Renaming D7's record leaves 31 recognizable ones.
    writeASCII(renamed, "Dispatch", 32, fixtureRecordOffset(7));
    Bytes noMagic = fixtureImage();
    // Byte 5 lies inside the four bytes the 64-byte case writes at offset 2, so changing it fails
    // the container check.
    noMagic[5] = 'X';
    Bytes tiny(64, 0);
    // A 64-byte image is refused as a container even with those four bytes in place.
    std::copy_n("RCDB", 4, tiny.begin() + 2);

    struct Case {
        const char* label;
        Bytes image;
        RCDError::Kind kind;
        int count;
        const char* text;
    };
    // A missing channel is reported with kind missingChannels and the number found; container
    // failures carry a count of 0 and share one message, whether the image is empty, too small or
    // lacks the magic.
    const Case cases[] = {
        {"renamed", renamed, RCDError::Kind::missingChannels, 31,
         "Only 31 recognizable channel records were found; 32 are required for safe "
         "translation."},
        {"no magic", noMagic, RCDError::Kind::invalidContainer, 0,
         "This is not a supported Norix ZAVOVOVADO file."},
        {"64 bytes", tiny, RCDError::Kind::invalidContainer, 0,
         "This is not a supported Norix ZAVOVOVADO file."},
        {"empty", Bytes{}, RCDError::Kind::invalidContainer, 0,
         "This is not a supported Norix ZAVOVOVADO file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            RCDDocument(c.image, RadioModel::zp5k);
            ADD_FAILURE() << "accepted";
        } catch (const RCDError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.count(), c.count);
            EXPECT_STREQ(error.what(), c.text);
        }
    }
}

}  // namespace
}  // namespace ferrolink
