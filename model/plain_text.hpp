#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ferrolink {

/// `text` (UTF-8) without the Unicode white space and line breaks at both ends.
std::string_view trimmedWhitespace(std::string_view text);

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool isValidUTF8(std::string_view text);

/// `text` with the ASCII letters a-z in upper case.
std::string asciiUppercased(std::string_view text);

/// `text` with every non-overlapping occurrence of `pattern`, read from the left, removed.
std::string removingOccurrences(std::string_view text, std::string_view pattern);

/// All of `text` as a decimal integer with an optional sign; no blanks, nothing else.
std::optional<std::int64_t> parseInteger(std::string_view text);

/// All of `text` as a decimal floating-point number with an optional sign; no blanks.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace ferrolink
