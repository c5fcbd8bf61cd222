#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferrolink {

/// A frequency in MHz as a person types it into the plan: an optional sign, then digits with at
/// most one decimal separator, and nothing else (no exponent, no group separators, no letters).
/// The separator is "." or `localSeparator` (the user's locale's own, for example ","); blanks
/// around the number are ignored. Every digit typed is kept: the result is the double nearest to
/// the whole text. Nothing for any other text, and for a number too large for a double.
std::optional<double> parseTypedMHz(std::string_view text, std::string_view localSeparator = ".");

/// The shortest text that `parseTypedMHz` reads back as exactly `mhz`, with `localSeparator`
/// as its decimal separator: 464.5 → "464.5", 446 → "446", 461.0375999 → "461.0375999".
/// A value that is not a finite number has no such text and is written "nan", "inf" or "-inf".
std::string typedMHzText(double mhz, std::string_view localSeparator = ".");

}  // namespace ferrolink
