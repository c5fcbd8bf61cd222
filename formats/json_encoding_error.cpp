/*
 * Builds the two JSON encoding errors; invalidFrequency keeps the slot key for the caller, while
 * invalidText leaves the key empty through the constructor's default.
 */
#include "formats/json_encoding_error.hpp"

namespace ferrolink {

JSONEncodingError::JSONEncodingError(Kind kind, const std::string& description, std::string key)
    : std::runtime_error(description), kind_(kind), key_(std::move(key)) {}

JSONEncodingError JSONEncodingError::invalidFrequency(const std::string& key) {
    return {Kind::invalidFrequency, key + " has a frequency that is not a number.", key};
}

JSONEncodingError JSONEncodingError::invalidText() {
    return {Kind::invalidText, "The file would hold text that is not valid UTF-8."};
}

}  // namespace ferrolink
