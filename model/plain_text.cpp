/*
 * Text helpers for UTF-8 trimming and validation, ASCII upper-casing, removing a substring, and
 * parsing a whole string as a number. The UTF-8 routines share two helpers: sequenceLength reads a
 * lead byte, and decode turns one sequence into a code point, or into U+FFFD when the sequence is
 * damaged. Trimming walks code points inward from both ends, and validation walks them forward.
 */
#include "model/plain_text.hpp"

#include <charconv>

#include <cstdint>

namespace ferrolink {

namespace {

// These are the code points of the Unicode White_Space property, including the line and paragraph
// separators and the no-break spaces.
bool isWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

/// Length of the UTF-8 sequence starting with `lead`, or 0 for a continuation byte.
std::size_t sequenceLength(std::uint8_t lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes (10xxxxxx) and the lead bytes 0xF8 to 0xFF both get length 0.
    return 0;
}

/// The code point of the well-formed sequence text[at, at + length), or U+FFFD.
char32_t decode(std::string_view text, std::size_t at, std::size_t length) {
    // A continuation byte in lead position, or a sequence cut off by the end of the text, decodes
    // to U+FFFD.
    if (length == 0 || at + length > text.size())
        return 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    if (length == 1)
        return byte(0);
    // The lead byte keeps 7 - length payload bits. For example, a three-byte lead 0xE2 masked with
    // 0x7F >> 3 = 0x0F leaves 0x2.
    char32_t c = byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return c;
}

}  // namespace

std::string_view trimmedWhitespace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        // A stray continuation byte has length 0, but it decodes to U+FFFD, which is not white
        // space. The loop therefore breaks before it could add 0 to begin and repeat forever.
        const std::size_t length = sequenceLength(static_cast<std::uint8_t>(text[begin]));
        if (!isWhitespace(decode(text, begin, length)))
            break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // Steps back over continuation bytes to the start of the last sequence, never going past
        // begin.
        while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80)
            --start;
        const std::size_t length = sequenceLength(static_cast<std::uint8_t>(text[start]));
        // If the sequence found does not end exactly at end, it is damaged. Trimming stops there
        // and keeps it.
        if (start + length != end || !isWhitespace(decode(text, start, length)))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool isValidUTF8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = sequenceLength(static_cast<std::uint8_t>(text[at]));
        const char32_t c = decode(text, at, length);
        // decode reports damage as U+FFFD, so the only U+FFFD let through is the real three-byte
        // encoding EF BF BD.
        if (c == 0xFFFD && !(length == 3 && text.substr(at, 3) == "\xEF\xBF\xBD"))
            return false;
        // A sequence is overlong when a shorter sequence could hold its code point; for example,
        // C0 80 encodes U+0000 in two bytes.
        const bool overlong =
            (length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
        // A length of 0 never reaches this step, because it decodes to U+FFFD and has already
        // returned false.
        at += length;
    }
    return true;
}

std::string asciiUppercased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string removingOccurrences(std::string_view text, std::string_view pattern) {
    // An empty pattern would match at every position, so the text is returned as it is.
    if (pattern.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(pattern, at);
        if (found == std::string_view::npos)
            break;
        result.append(text, at, found - at);
        // The search resumes after each match, so removing "aa" from "aaa" leaves "a".
        at = found + pattern.size();
    }
    result.append(text, at);
    return result;
}

namespace {

/// Parses all of `text` into `value`, allowing one leading '+' which from_chars refuses; a sign
/// after that '+' ("+-5", "++5") is a second sign and refused.
template <typename Number>
std::optional<Number> parseWhole(std::string_view text) {
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) {
        text.remove_prefix(1);
    }
    // A lone '-' is left for from_chars to accept.
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) {
        return std::nullopt;
    }
    Number value{};
    // For a double, from_chars in its general format also accepts exponents such as "1e3", as well
    // as "inf" and "nan".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text, as in "12a" or "12 ", leaves end short of the text's end and is refused.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> parseInteger(std::string_view text) {
    return parseWhole<std::int64_t>(text);
}

std::optional<double> parseDecimal(std::string_view text) {
    return parseWhole<double>(text);
}

}  // namespace ferrolink
