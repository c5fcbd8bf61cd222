/*
 * Converts MHz text typed by a person into a double, and a double back into such text. Parsing
 * trims blanks, drops a '+', and copies the digits into a buffer with '.' as the only separator,
 * then hands that buffer to std::from_chars. Printing runs std::to_chars and then swaps the point
 * for the local separator.
 */
#include "model/frequency_text.hpp"

#include <charconv>
#include <cmath>

namespace ferrolink {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<double> parseTypedMHz(std::string_view text, std::string_view localSeparator) {
    text = withoutBlanks(text);
    // The number rewritten with a point, for the standard reader; a leading '+' it would refuse.
    std::string plain;
    plain.reserve(text.size());
    // The '-' is kept for from_chars, which accepts it. The '+' is dropped because from_chars
    // refuses it.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        if (text.front() == '-') {
            plain += '-';
        }
        text.remove_prefix(1);
    }
    bool separator = false;
    bool digits = false;
    while (!text.empty()) {
        const char c = text.front();
        if (c >= '0' && c <= '9') {
            plain += c;
            digits = true;
            text.remove_prefix(1);
            continue;
        }
        std::size_t length = 0;
        // '.' is accepted even when the local separator is ','. Either one counts as the single
        // separator.
        if (c == '.') {
            length = 1;
        } else if (!localSeparator.empty() &&
                   text.substr(0, localSeparator.size()) == localSeparator) {
            length = localSeparator.size();
        }
        // A letter, an exponent, an inner blank or a second separator ends the parse. With ',' as
        // the local separator, "1.2,3" is refused.
        if (length == 0 || separator) {
            return std::nullopt;
        }
        separator = true;
        plain += '.';
        text.remove_prefix(length);
    }
    // Text holding only a sign or a separator, such as "-" or ".", has no digits.
    if (!digits) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    // A digit string beyond the range of a double makes from_chars report an error, so a huge
    // number gives nothing rather than infinity.
    if (error != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string typedMHzText(double mhz, std::string_view localSeparator) {
    if (std::isnan(mhz)) {
        return "nan";
    }
    if (std::isinf(mhz)) {
        return mhz < 0 ? "-inf" : "inf";
    }
    char text[400];  // the largest double needs 309 digits before the point
    // Without a precision, to_chars writes the shortest fixed text that reads back exactly, so
    // 446.0 becomes "446" with no point.
    const auto result = std::to_chars(text, text + sizeof text, mhz, std::chars_format::fixed);
    std::string written(text, result.ptr);
    // Only a value with a fractional part has a point to replace.
    if (const auto point = written.find('.'); point != std::string::npos) {
        written.replace(point, 1, localSeparator);
    }
    return written;
}

}  // namespace ferrolink
