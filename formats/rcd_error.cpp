/*
 * Builds the three kinds of RCDError, each with its user message and the detail a caller can
 * query: the record count or the slot key.
 */
#include "formats/rcd_error.hpp"

namespace ferrolink {

RCDError::RCDError(Kind kind, const std::string& description, int count, std::string key)
    : std::runtime_error(description), kind_(kind), count_(count), key_(std::move(key)) {}

RCDError RCDError::missingChannels(int count) {
    // The count goes into the message and is kept for count(); key stays empty.
    return {Kind::missingChannels,
            "Only " + std::to_string(count) +
                " recognizable channel records were found; 32 are required for safe translation.",
            count};
}

RCDError RCDError::invalidFrequency(const std::string& key) {
    return {Kind::invalidFrequency, key + " has a frequency that cannot be written to an RCD file.",
            0, key};
}

RCDError RCDError::invalidContainer() {
    return {Kind::invalidContainer, "This is not a supported Norix ZAVOVOVADO file."};
}

}  // namespace ferrolink
