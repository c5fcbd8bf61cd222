/*
 * Checks three text helpers: trimmedWhitespace strips Unicode whitespace at both ends but leaves
 * broken UTF-8 bytes alone, removingOccurrences makes a single pass, and asciiUppercased changes
 * ASCII letters only.
 */
#include <gtest/gtest.h>

#include "model/plain_text.hpp"

namespace ferrolink {
namespace {

TEST(PlainTextTest, TrimsUnicodeWhitespaceAtBothEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"\u00a0\u2028 a b \u3000\u0085", "a b"},
        {"\u00e9 ", "\u00e9"},
        {"x\xe3\x80", "x\xe3\x80"},  // cut sequence at the end stays
        {"\x80 x", "\x80 x"},
    };
    for (const auto& [text, trimmed] : cases) {
        EXPECT_EQ(trimmedWhitespace(text), trimmed) << text;
    }
}

TEST(PlainTextTest, RemovesOccurrencesInOnePass) {
    EXPECT_EQ(removingOccurrences("DCS DCS 23", "DCS"), "  23");
    // Removing the inner DCS leaves a new DCS, which stays because the pass is not repeated.
    EXPECT_EQ(removingOccurrences("DDCSCS", "DCS"), "DCS");
    // The é passes through unchanged.
    EXPECT_EQ(asciiUppercased("raw 0xab\u00e9"), "RAW 0XAB\u00e9");
}

}  // namespace
}  // namespace ferrolink
