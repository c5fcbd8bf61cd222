/*
 * Exercises RCDCodec: converting tone codes to text and back, turning MHz into whole hertz inside
 * the 400–500 MHz band, decoding an RCDDocument into a 32-channel plan, encoding a plan back over
 * a template image, listing the image's physical channel order, and comparing two plans for
 * verification. Every test starts from fixtureImage, so plan positions are fixed: indexes 0–15
 * hold D1–D16 and 16–31 hold A1–A16. Failures are checked by their RCDError message, which
 * errorText captures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "formats/rcd_codec.hpp"
#include "formats/rcd_error.hpp"
#include "image_fixture.hpp"

namespace ferrolink {
namespace {

using testing::fixtureImage;
using testing::fixtureRecordOffset;

// Decodes the unmodified fixture image as a ZP5K document; most tests then edit a copy of this
// plan.
std::vector<Channel> fixturePlan() {
    return RCDCodec::channels(RCDDocument(fixtureImage(), RadioModel::zp5k));
}

// Runs action and returns the message of any RCDError it throws, or "no error" when it returns
// normally; other exception types propagate to the test.
std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const RCDError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ToneTest, CodesToText) {
    // The cases expect hertz codes to be 0x5000 plus tenths of a hertz: 0x529E leaves 0x29E = 670,
    // shown as "67.0 Hz". DCS codes are 0x9000 plus the code read as octal: 023 is 19 = 0x13,
    // giving 0x9013. Codes of neither form, 0x0000 and 0xFFFF included, are shown as raw
    // hexadecimal.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0x529E, "67.0 Hz"},    {0x5000 | 1188, "118.8 Hz"}, {0x9013, "DCS 023"},
        {0x9FFF, "DCS 7777"},   {0xFFFF, "Raw 0xFFFF"},      {0x0000, "Raw 0x0000"},
        {0x1234, "Raw 0x1234"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(RCDCodec::toneText(code), text) << code;
    }
}

TEST(ToneTest, TextToCodes) {
    constexpr std::uint16_t fallback = 0xBEEF;
    // Parsing ignores case, surrounding whitespace and a missing space or "Hz", and rounds to
    // tenths, so "67.05 Hz" becomes 671. Values such as 60 and 260 Hz become hertz codes, while
    // "50" comes back as 0x0050. Unparsable or out-of-range text, such as "None", "", "400 Hz",
    // the non-octal "DCS 8", a five-digit raw code or NaN, returns the fallback unchanged.
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"67 hz", 0x529E},       {"67.0HZ", 0x529E},
        {"  67.0 Hz\n", 0x529E}, {"67.05 Hz", 0x5000 | 671},
        {"60", 0x5000 | 600},    {"260.0 Hz", 0x5000 | 2600},
        {"100", 0x53E8},         {"50", 0x0050},
        {"dcs 23", 0x9013},      {"DCS 023", 0x9013},
        {"DCS 7777", 0x9FFF},    {"Raw 0x1234", 0x1234},
        {"raw 0xffff", 0xFFFF},  {"None", fallback},
        {"", fallback},          {"400 Hz", fallback},
        {"DCS 8", fallback},     {"Raw 0x12345", fallback},
        {"nan Hz", fallback},
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(RCDCodec::toneValue(text, fallback), code) << '"' << text << '"';
    }
}

TEST(FrequencyTest, BoundsHoldBeforeRounding) {
    // The band check uses the unrounded value: 499.9999996 MHz is inside the band and rounds to
    // exactly 500,000,000 Hz.
    EXPECT_EQ(RCDCodec::frequencyHz(400.0, "D1"), 400'000'000u);
    EXPECT_EQ(RCDCodec::frequencyHz(500.0, "D1"), 500'000'000u);
    EXPECT_EQ(RCDCodec::frequencyHz(499.9999996, "D1"), 500'000'000u);
    EXPECT_EQ(RCDCodec::frequencyHz(446.00625, "D1"), 446'006'250u);
    // 500.0000004 MHz would also round to 500,000,000 Hz and 399.9999996 MHz to 400,000,000 Hz,
    // yet both are refused because they lie outside the band before rounding; zero, negatives, NaN
    // and infinities are refused too, and the message carries the label passed in.
    for (double mhz :
         {500.0000004, 399.9999996, 0.0, -450.0, std::nan(""),
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(errorText([&] { RCDCodec::frequencyHz(mhz, "A7"); }),
                  "A7 has a frequency that cannot be written to an RCD file.")
            << mhz;
    }
}

TEST(RCDCodecTest, DecodesRecordsAndBlanksMissingSlots) {
    RCDDocument document(fixtureImage(), RadioModel::zp5k);
    // Removing the decoded D3 record makes its slot come back as Channel::blank(3), while every id
    // from 1 to 32 is still present in order.
    document.records.erase("D3");
    const auto plan = RCDCodec::channels(document);
    ASSERT_EQ(plan.size(), 32u);
    for (std::size_t i = 0; i < plan.size(); ++i)
        EXPECT_EQ(plan[i].id, std::int64_t(i) + 1);
    EXPECT_EQ(plan[2], Channel::blank(3));
    const Channel& a1 = plan[16];
    EXPECT_EQ(a1.name, "CH A1");
    EXPECT_DOUBLE_EQ(a1.rxMHz, 440.2125);
    EXPECT_DOUBLE_EQ(a1.txMHz, 445.2125);
    EXPECT_EQ(a1.mode, ChannelMode::analog);
    EXPECT_EQ(a1.rxTone, "67.0 Hz");
    EXPECT_EQ(a1.txTone, "DCS 023");
    EXPECT_EQ(plan[0].rxTone, "67.0 Hz");  // digital records carry tone texts too
    EXPECT_EQ(a1.contact, "Preserved");
}

TEST(RCDCodecTest, DecodedPlanEncodesIntoTheSameImage) {
    Bytes image = fixtureImage();
    // Junk after the name's zero byte is the only thing an identity encoding changes.
    image[fixtureRecordOffset(5) + 20] = 'x';
    // Analog slots are rewritten from their tone texts, so every kind of code must come back.
    const std::uint16_t codes[] = {
        0x5000 | 600, 0x5000 | 2600, 0x5000 | 599, 0x5FFF, 0x5000, 0x9000, 0x9FFF, 0x0000,
        0xFFFF,       0x0050,        0x1234,       0xA123, 0x6000, 0x8FFF, 0x529E, 0x9013};
    for (std::int64_t id = 17; id <= 32; ++id) {
        const std::uint16_t code = codes[id - 17];
        // Offset 44 holds the receive tone and 46 the transmit tone, both little-endian; the
        // transmit tone gets the bitwise complement of the receive code, so each of A1–A16 carries
        // two codes that must survive text conversion.
        writeUInt16LE(image, code, fixtureRecordOffset(id) + 44);
        writeUInt16LE(image, static_cast<std::uint16_t>(~code), fixtureRecordOffset(id) + 46);
    }
    // Decodes under the ZP5Ki model; the encoded bytes must equal the input except for the zeroed
    // name junk.
    const auto plan = RCDCodec::channels(RCDDocument(image, RadioModel::zp5ki));
    const Bytes encoded = RCDCodec::encodeRawRadioImage(image, plan);
    Bytes expected = image;
    // The encoder rewrites the whole 32-byte name field, padding the name with zeros, so the junk
    // byte at +20 of D5's record becomes 0.
    expected[fixtureRecordOffset(5) + 20] = 0;
    EXPECT_EQ(encoded, expected);
}

TEST(RCDCodecTest, EncodingWritesNamesFrequenciesAndAnalogTonesOnly) {
    const Bytes image = fixtureImage();
    auto plan = fixturePlan();
    for (Channel& channel : plan) {
        channel.rxMHz = 460.0;
        channel.txMHz = 465.0;
        channel.rxTone = "DCS 754";
        channel.txTone = "None";
        channel.power = PowerLevel::low;
    }
    // A 40-character name is cut to 31 characters plus a terminating zero in the 32-byte field at
    // the start of the record.
    plan[3].name = std::string(40, 'N');
    const Bytes encoded = RCDCodec::encodeRawRadioImage(image, plan);

    const std::size_t d4 = fixtureRecordOffset(4);
    EXPECT_EQ(std::string(encoded.begin() + d4, encoded.begin() + d4 + 32),
              std::string(31, 'N') + '\0');
    // Frequencies are stored little-endian in hertz, receive at +36 and transmit at +40.
    EXPECT_EQ(readUInt32LE(encoded, d4 + 36), 460'000'000u);
    EXPECT_EQ(readUInt32LE(encoded, d4 + 40), 465'000'000u);
    EXPECT_EQ(readUInt16LE(encoded, d4 + 44), 0x529E);  // digital slot keeps its tones
    // The word at +32 keeps the template's 0xA5A5A5A5 although every channel's power was set low,
    // so the power setting does not change it.
    EXPECT_EQ(readUInt32LE(encoded, d4 + 32), 0xA5A5A5A5u);

    const std::size_t a2 = fixtureRecordOffset(18);
    // "DCS 754" encodes to 0x91EC, since octal 754 is 492 = 0x1EC.
    EXPECT_EQ(readUInt16LE(encoded, a2 + 44), 0x91EC);
    EXPECT_EQ(readUInt16LE(encoded, a2 + 46), 0x9013);  // "None" keeps the template's code
    EXPECT_EQ(readUInt32LE(encoded, a2 + 32), 0xA5A5A5A5u);
    // After encoding, the five bytes at image offset 1266 must equal the start of
    // channelAnnounceOn.
    EXPECT_TRUE(std::equal(encoded.begin() + 1266, encoded.begin() + 1271,
                           RCDCodec::channelAnnounceOn.begin()));
}

TEST(RCDCodecTest, EncodingSkipsForeignIdsAndLetsTheLaterDuplicateStand) {
    auto plan = fixturePlan();
    Channel stray = Channel::blank(33);
    stray.rxMHz = stray.txMHz = 1.0;  // never looked at: slot A17 does not exist
    Channel later = plan[0];
    later.rxMHz = 470.0;
    plan.push_back(stray);
    plan.push_back(later);
    const Bytes encoded = RCDCodec::encodeRawRadioImage(fixtureImage(), plan);
    // Both channels with id 1 are applied in plan order, so the appended copy's 470 MHz is what
    // ends up in D1.
    EXPECT_EQ(readUInt32LE(encoded, fixtureRecordOffset(1) + 36), 470'000'000u);
}

TEST(RCDCodecTest, EncodingFailures) {
    auto badFrequency = fixturePlan();
    // Index 20 is A5, the label the message names.
    badFrequency[20].txMHz = std::nan("");
    Bytes renamedTemplate = fixtureImage();
    // Renaming D1's record to "Dispatch" makes the template fail the record scan, so encoding
    // refuses before writing any channel.
    writeASCII(renamedTemplate, "Dispatch", 32, fixtureRecordOffset(1));
    EXPECT_EQ(errorText([&] { RCDCodec::encodeRawRadioImage(fixtureImage(), badFrequency); }),
              "A5 has a frequency that cannot be written to an RCD file.");
    EXPECT_EQ(errorText([&] { RCDCodec::encodeRawRadioImage(renamedTemplate, fixturePlan()); }),
              "Only 31 recognizable channel records were found; 32 are required for safe "
              "translation.");
}

TEST(RCDCodecTest, RenamedChannelNoLongerDecodes) {
    auto plan = fixturePlan();
    plan[0].name = "Dispatch";
    const Bytes encoded = RCDCodec::encodeRawRadioImage(fixtureImage(), plan);
    // Encoding writes names without checking that they still match the record-name pattern, so a
    // renamed D1 drops out of a rescan of the result.
    EXPECT_EQ(RCDCodec::scanRecords(encoded).size(), 31u);
}

TEST(RCDCodecTest, PhysicalLayoutFollowsImageOrder) {
    // The physical order lists A1–A16 first and D1–D16 after, unlike the plan, which starts with
    // the digital channels; an image without records throws.
    const auto layout = RCDCodec::physicalChannelLayout(fixtureImage());
    ASSERT_EQ(layout.size(), 32u);
    EXPECT_EQ(layout.front(), "A1");
    EXPECT_EQ(layout[15], "A16");
    EXPECT_EQ(layout[16], "D1");
    EXPECT_EQ(layout.back(), "D16");
    EXPECT_THROW(RCDCodec::physicalChannelLayout(Bytes(100, 0)), RCDError);
}

TEST(RCDCodecTest, VerificationIssues) {
    const auto expected = fixturePlan();
    struct Case {
        const char* label;
        std::function<void(std::vector<Channel>&)> change;
        std::vector<std::string> issues;
    };
    // Frequencies differing by 0.0000005 MHz (half a hertz) count as equal, by 0.00001 MHz (10 Hz)
    // do not, and a NaN frequency is reported. Digital slots' tones, power and color code are not
    // compared. Each differing channel yields one "label: field, field" entry, and a channel
    // absent from the second plan yields "missing after write".
    const Case cases[] = {
        {"same", [](auto&) {}, {}},
        {"tiny drift", [](auto& p) { p[3].rxMHz += 0.0000005; }, {}},
        {"drift", [](auto& p) { p[3].txMHz += 0.00001; }, {"D4: frequency"}},
        {"not a number", [](auto& p) { p[3].rxMHz = std::nan(""); }, {"D4: frequency"}},
        {"digital tones ignored", [](auto& p) { p[3].rxTone = "DCS 754"; }, {}},
        {"plan-only fields ignored",
         [](auto& p) {
             p[20].power = PowerLevel::low;
             p[20].colorCode = 7;
         },
         {}},
        {"several",
         [](auto& p) {
             p[3].rxMHz = 450.0;
             p[3].name = "CH D04";
             p[17].txTone = "Raw 0x0000";
         },
         {"D4: frequency, name", "A2: tone/signaling"}},
        {"missing", [](auto& p) { p.erase(p.begin() + 31); }, {"A16: missing after write"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto actual = expected;
        c.change(actual);
        EXPECT_EQ(RCDCodec::channelVerificationIssues(expected, actual), c.issues);
    }
}

}  // namespace
}  // namespace ferrolink
