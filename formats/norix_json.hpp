#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "formats/time_text.hpp"

namespace ferrolink {

/// The one JSON writer of every file the program writes: indented by two blanks, one member per
/// line, keys in ascending order, ended by a line feed. Throws JSONEncodingError for text that is
/// not valid UTF-8.
std::string norixJSON(const nlohmann::json& value);

/// A date as the files store it: ISO 8601 in UTC with whole seconds, 2026-12-03T22:05:00Z.
nlohmann::json norixDate(WallTime time);

}  // namespace ferrolink
