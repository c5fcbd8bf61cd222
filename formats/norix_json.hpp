#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/time_text.hpp"

namespace ferrolink {

/// The one JSON writer of every file the program writes: indented by two blanks, one member per
/// line, keys in ascending order, ended by a line feed. Throws JSONEncodingError for text that is
/// not valid UTF-8.
std::string norixJSON(const nlohmann::json& value);

/// A JSON text whose arrays and objects nest deeper than the reader allows.
class JSONNestingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses a JSON file's text whose arrays and objects nest at most `maxDepth` deep (a top-level
/// object holding an array of objects is 3 deep). A text that goes deeper is refused with
/// JSONNestingError the moment it opens one level too many, before it takes memory: a file of
/// millions of "[" costs nothing. Other errors are nlohmann::json's own (parse_error, or
/// out_of_range for a number beyond any double).
nlohmann::json parseNestedJSON(std::string_view text, int maxDepth);

/// A date as the files store it: ISO 8601 in UTC with whole seconds, 2026-12-03T22:05:00Z.
nlohmann::json norixDate(WallTime time);

}  // namespace ferrolink
