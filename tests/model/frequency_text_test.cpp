// A frequency typed into the plan: read strictly as a whole, every digit kept, and written back
// as the shortest text that reads as the same value.

#include "model/frequency_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ferrolink {
namespace {

struct Typed {
    const char* text;
    const char* separator;
    std::optional<double> mhz;
};

TEST(FrequencyTextTest, ReadsOnlyASignDigitsAndOneSeparator) {
    const std::string huge = "1" + std::string(400, '0');
    const Typed cases[] = {
        // Every digit is kept, however many there are.
        {"461.0375999", ".", 461.0375999},
        {"464.123456789", ".", 464.123456789},
        {"464.5", ".", 464.5},
        {"446", ".", 446.0},
        {"433.", ".", 433.0},
        {".5", ".", 0.5},
        {"+464.5", ".", 464.5},
        {"-1.25", ".", -1.25},
        {" 464.5\t", ".", 464.5},
        // The locale's separator only where the locale has one; the point always.
        {"464,5", ",", 464.5},
        {"464.5", ",", 464.5},
        {"464,5", ".", std::nullopt},
        {"464\u066b5", "\u066b", 464.5},
        // A letter O for a zero, a second separator, group separators, exponents, words.
        {"464.5O25", ".", std::nullopt},
        {"464.5.25", ".", std::nullopt},
        {"464,5.25", ",", std::nullopt},
        {"1,464.5", ".", std::nullopt},
        {"4.645e2", ".", std::nullopt},
        {"0x1p8", ".", std::nullopt},
        {"inf", ".", std::nullopt},
        {"nan", ".", std::nullopt},
        {"464 .5", ".", std::nullopt},
        {"+-464", ".", std::nullopt},
        {"--464", ".", std::nullopt},
        {"", ".", std::nullopt},
        {"-", ".", std::nullopt},
        {".", ".", std::nullopt},
        {"MHz", ".", std::nullopt},
        {"464.5 MHz", ".", std::nullopt},
        // Too large for a double.
        {huge.c_str(), ".", std::nullopt},
    };
    for (const Typed& typed : cases) {
        SCOPED_TRACE(typed.text);
        EXPECT_EQ(parseTypedMHz(typed.text, typed.separator), typed.mhz);
    }
}

TEST(FrequencyTextTest, WrittenTextReadsBackAsTheSameValue) {
    const struct {
        double mhz;
        const char* separator;
        const char* text;
    } cases[] = {
        {464.5, ".", "464.5"},
        {446.0, ".", "446"},
        {0.0, ".", "0"},
        {461.0375999, ".", "461.0375999"},
        {464.123456789, ".", "464.123456789"},
        {433.5, ",", "433,5"},
        {-1.25, ".", "-1.25"},
        {0.1 + 0.2, ".", "0.30000000000000004"},
    };
    for (const auto& value : cases) {
        SCOPED_TRACE(value.text);
        EXPECT_EQ(typedMHzText(value.mhz, value.separator), value.text);
        EXPECT_EQ(parseTypedMHz(value.text, value.separator), value.mhz);
    }
    EXPECT_EQ(typedMHzText(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(typedMHzText(-std::numeric_limits<double>::infinity()), "-inf");
    const double smallest = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(parseTypedMHz(typedMHzText(smallest)), smallest);
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(parseTypedMHz(typedMHzText(largest)), largest);
}

}  // namespace
}  // namespace ferrolink
