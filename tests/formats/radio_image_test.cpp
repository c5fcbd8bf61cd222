/*
 * Tests the JSON form of a RadioImage. encodeRadioImage writes a fixed layout, and
 * decodeRadioImage reads it back into an equal image. Decoding refuses each kind of bad input with
 * a PlanDecodingError, whose kind and message are both checked. Encoding refuses values it could
 * not read back with a JSONEncodingError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formats/json_encoding_error.hpp"
#include "formats/norix_json.hpp"
#include "formats/plan_decoding_error.hpp"
#include "formats/radio_image.hpp"
#include "model/company_standard.hpp"
#include "model/plan_normalization.hpp"

namespace ferrolink {
namespace {

using namespace std::chrono_literals;

// 2026-12-03T22:05:00Z
const WallTime savedAt =
    WallTime(std::chrono::sys_days(std::chrono::December / 3 / 2026)) + 22h + 5min;

TEST(RadioImageTest, WritesSortedKeysAndWholeSecondsInUTC) {
    Channel channel = Channel::blank(1);
    channel.rxMHz = 464.5;
    channel.txMHz = 464.55;
    // savedAt plus 750 ms is written as whole seconds, so the fraction is dropped rather than
    // rounded up.
    const RadioImage image{2, RadioModel::zp5ki, savedAt + 750ms, {channel}};
    // Keys at every level are in alphabetical order with a two-space indent, and the text ends
    // with a newline.
    EXPECT_EQ(encodeRadioImage(image), R"({
  "channels": [
    {
      "colorCode": 1,
      "contact": "Preserved",
      "id": 1,
      "mode": "Digital",
      "name": "CH D1",
      "power": "High",
      "rxMHz": 464.5,
      "rxTone": "None",
      "scan": true,
      "timeSlot": 1,
      "txMHz": 464.55,
      "txTone": "None"
    }
  ],
  "createdAt": "2026-12-03T22:05:00Z",
  "formatVersion": 2,
  "model": "ZP5Ki"
}
)");
}

TEST(RadioImageTest, RoundTrip) {
    auto channels = CompanyStandard::applying(normalized({}));
    channels[3].name = "Yard \"North\" \u00e9";
    channels[4].power = PowerLevel::low;
    channels[5].scan = false;
    channels[6].colorCode = 15;
    // 0.1 + 0.2 is not exactly 0.3, so equality after the round trip needs the number written with
    // every digit that tells it apart.
    channels[7].rxMHz = 0.1 + 0.2;
    const RadioImage image{2, RadioModel::zp5k, savedAt, channels};
    EXPECT_EQ(decodeRadioImage(encodeRadioImage(image)), image);
}

TEST(RadioImageTest, ReadsOffsetsWholeFloatsAndIgnoresOtherKeys) {
    // A time with a +01:00 offset is read into UTC and keeps its half second. Whole floats such as
    // 2.0 and 3.0 pass as integers, and unknown keys at both levels are ignored.
    const RadioImage image = decodeRadioImage(R"({"formatVersion": 2.0, "model": "ZP5K",
        "createdAt": "2026-12-03T23:05:00.5+01:00", "extra": [1], "channels": [
        {"colorCode": 1, "contact": "", "id": 3.0, "mode": "Analog", "name": "", "power": "Low",
         "rxMHz": 450, "rxTone": "None", "scan": false, "timeSlot": 2, "txMHz": 451.5,
         "txTone": "None", "note": "x"}]})");
    EXPECT_EQ(image.formatVersion, 2);
    EXPECT_EQ(image.createdAt, savedAt + 500ms);
    ASSERT_EQ(image.channels.size(), 1u);
    EXPECT_EQ(image.channels[0].id, 3);
    EXPECT_EQ(image.channels[0].rxMHz, 450.0);
    EXPECT_EQ(image.channels[0].mode, ChannelMode::analog);
}

TEST(RadioImageTest, DecodingErrors) {
    const std::string channel =
        R"({"colorCode": 1, "contact": "", "id": 1, "mode": "Digital", "name": "", )"
        R"("power": "High", "rxMHz": 450, "rxTone": "None", "scan": true, "timeSlot": 1, )"
        R"("txMHz": 450, "txTone": "None"})";
    // Builds a whole file around the given channels; createdAt and the remaining keys can be
    // replaced, so each case changes one part.
    const auto plan = [](const std::string& channels,
                         const std::string& createdAt = "\"2026-12-03T22:05:00Z\"",
                         const std::string& rest = R"("formatVersion": 2, "model": "ZP5K")") {
        return "{\"channels\": [" + channels + "], \"createdAt\": " + createdAt + ", " + rest + "}";
    };
    const auto withField = [&](const std::string& field, const std::string& value) {
        // start lands just past "field": , which is the name plus four characters; for "id" that
        // is six past the opening quote. end is the next comma or brace, so a replaced value
        // cannot itself contain one.
        const std::size_t start = channel.find("\"" + field + "\": ") + field.size() + 4;
        const std::size_t end = channel.find_first_of(",}", start);
        return channel.substr(0, start) + value + channel.substr(end);
    };
    ASSERT_NO_THROW(decodeRadioImage(plan(channel)));
    // Keys the reader ignores may nest a little deeper than the plan itself.
    ASSERT_NO_THROW(
        decodeRadioImage(plan(channel, "\"2026-12-03T22:05:00Z\"",
                              R"("formatVersion": 2, "model": "ZP5K", "notes": [[[[[[[1]]]]]]])")));

    struct Case {
        std::string text;
        PlanDecodingError::Kind kind;
        std::string message;
    };
    using K = PlanDecodingError::Kind;
    // The 1.5e999 overflow counts as invalid JSON, while an integer of 2^64 - 1 is a wrong type.
    // Dates need a zone and must fall in the range the reader accepts, and a number in createdAt
    // is a wrong type.
    const Case cases[] = {
        {"{\"channels\": [", K::invalidJSON, "The plan file is not valid JSON (error at byte 15)."},
        {"[]", K::notAnObject, "The plan file does not hold a JSON object."},
        {plan(withField("rxMHz", "1.5e999")), K::invalidJSON,
         "The plan file holds a number too large to read."},
        {plan(channel, "\"2026-12-03T22:05:00Z\"", R"("model": "ZP5K")"), K::missingKey,
         "The plan file lacks the key \"formatVersion\"."},
        {plan(channel + ", " + R"({"id": 2})"), K::missingKey,
         "The plan file lacks the key \"colorCode\" in channel 2."},
        {plan(withField("id", "1.5")), K::wrongType,
         "The key \"id\" in channel 1 of the plan file must be an integer."},
        {plan(withField("timeSlot", "\"1\"")), K::wrongType,
         "The key \"timeSlot\" in channel 1 of the plan file must be an integer."},
        {plan(withField("colorCode", "18446744073709551615")), K::wrongType,
         "The key \"colorCode\" in channel 1 of the plan file must be an integer."},
        {plan(channel, "\"2026-12-03T22:05:00Z\"", R"("formatVersion": 2.5, "model": "ZP5K")"),
         K::wrongType, "The key \"formatVersion\" of the plan file must be an integer."},
        {plan(withField("rxMHz", "null")), K::wrongType,
         "The key \"rxMHz\" in channel 1 of the plan file must be a number."},
        {plan(withField("scan", "\"true\"")), K::wrongType,
         "The key \"scan\" in channel 1 of the plan file must be true or false."},
        {plan(withField("mode", "\"analog\"")), K::unknownValue,
         "The key \"mode\" in channel 1 of the plan file has the unknown value \"analog\"."},
        {plan(withField("power", "\"Medium\"")), K::unknownValue,
         "The key \"power\" in channel 1 of the plan file has the unknown value \"Medium\"."},
        {plan(channel, "\"2026-12-03T22:05:00Z\"", R"("formatVersion": 2, "model": "ZP9")"),
         K::unknownValue, "The key \"model\" of the plan file has the unknown value \"ZP9\"."},
        {plan(channel, "\"3 December 2026\""), K::invalidDate,
         "The key \"createdAt\" of the plan file is not an ISO 8601 date: \"3 December 2026\"."},
        {plan(channel, "\"2026-12-03T22:05:00\""), K::invalidDate,
         "The key \"createdAt\" of the plan file is not an ISO 8601 date: "
         "\"2026-12-03T22:05:00\"."},
        {plan(channel, "\"9999-12-31T23:59:59Z\""), K::invalidDate,
         "The key \"createdAt\" of the plan file is not an ISO 8601 date: "
         "\"9999-12-31T23:59:59Z\"."},
        {plan(channel, "1796335500"), K::wrongType,
         "The key \"createdAt\" of the plan file must be a text."},
        {plan(channel + ", " + withField("id", "2") + ", " + channel), K::duplicateId,
         "The plan file holds more than one channel with the id 1."},
        {plan("3"), K::notAnObject, "Channel 1 of the plan file is not a JSON object."},
        // Millions of "[" are refused before they take memory, as is one level past the limit.
        {std::string(16 * 1024 * 1024, '['), K::invalidJSON,
         "The plan file nests its lists and objects far deeper than a plan does."},
        {plan(channel, "\"2026-12-03T22:05:00Z\"",
              R"("formatVersion": 2, "model": "ZP5K", "notes": [[[[[[[[1]]]]]]]])"),
         K::invalidJSON, "The plan file nests its lists and objects far deeper than a plan does."},
    };
    // Every case must throw the decoding error; a text that decodes adds a failure, and the loop
    // goes on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            decodeRadioImage(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const PlanDecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(RadioImageTest, RefusesToWriteWhatCannotBeReadBack) {
    auto channels = normalized({});
    // Index 18 is id 19, which the message names A3.
    channels[18].txMHz = std::nan("");
    try {
        encodeRadioImage({2, RadioModel::zp5k, savedAt, channels});
        ADD_FAILURE() << "wrote a frequency that is not a number";
    } catch (const JSONEncodingError& error) {
        EXPECT_EQ(error.kind(), JSONEncodingError::Kind::invalidFrequency);
        EXPECT_STREQ(error.what(), "A3 has a frequency that is not a number.");
    }
    // A text holding a byte that is not UTF-8 is refused by the encoder as well.
    EXPECT_THROW(norixJSON({{"name", "\xff"}}), JSONEncodingError);
}

}  // namespace
}  // namespace ferrolink
