/*
 * Builds each PlanDecodingError with its user message, kind, key and channel number. The place
 * helper appends the channel to messages about keys, and channel 0 stands for the plan itself, so
 * it adds nothing. Several factories share Kind::invalidJSON and differ only in their text, key
 * and channel staying empty and 0.
 */
#include "formats/plan_decoding_error.hpp"

namespace ferrolink {

namespace {

// For channel 3 this gives " in channel 3", so a missing key reads: The plan file lacks the key
// "name" in channel 3.
std::string place(std::size_t channel) {
    return channel == 0 ? std::string() : " in channel " + std::to_string(channel);
}

}  // namespace

PlanDecodingError::PlanDecodingError(Kind kind, const std::string& description, std::string key,
                                     std::size_t channel)
    : std::runtime_error(description), kind_(kind), key_(std::move(key)), channel_(channel) {}

PlanDecodingError PlanDecodingError::invalidJSON(std::size_t byte) {
    return {Kind::invalidJSON,
            "The plan file is not valid JSON (error at byte " + std::to_string(byte) + ")."};
}

PlanDecodingError PlanDecodingError::numberOutOfRange() {
    return {Kind::invalidJSON, "The plan file holds a number too large to read."};
}

PlanDecodingError PlanDecodingError::nestedTooDeeply() {
    return {Kind::invalidJSON,
            "The plan file nests its lists and objects far deeper than a plan does."};
}

// Channel 0 means the whole file is not an object; the key stays empty in both cases.
PlanDecodingError PlanDecodingError::notAnObject(std::size_t channel) {
    return {Kind::notAnObject,
            channel == 0
                ? "The plan file does not hold a JSON object."
                : "Channel " + std::to_string(channel) + " of the plan file is not a JSON object.",
            {},
            channel};
}

PlanDecodingError PlanDecodingError::missingKey(const std::string& key, std::size_t channel) {
    return {Kind::missingKey, "The plan file lacks the key \"" + key + "\"" + place(channel) + ".",
            key, channel};
}

PlanDecodingError PlanDecodingError::wrongType(const std::string& key, std::size_t channel,
                                               const std::string& expected) {
    return {
        Kind::wrongType,
        "The key \"" + key + "\"" + place(channel) + " of the plan file must be " + expected + ".",
        key, channel};
}

PlanDecodingError PlanDecodingError::unknownValue(const std::string& key, std::size_t channel,
                                                  const std::string& value) {
    return {Kind::unknownValue,
            "The key \"" + key + "\"" + place(channel) +
                " of the plan file has the unknown value \"" + value + "\".",
            key, channel};
}

// Always about createdAt with channel 0, as only the plan's own date is reported here.
PlanDecodingError PlanDecodingError::invalidDate(const std::string& value) {
    return {Kind::invalidDate,
            "The key \"createdAt\" of the plan file is not an ISO 8601 date: \"" + value + "\".",
            "createdAt"};
}

// The key is set to "id" but the channel stays 0, since the id belongs to more than one channel.
PlanDecodingError PlanDecodingError::duplicateId(std::int64_t id) {
    return {Kind::duplicateId,
            "The plan file holds more than one channel with the id " + std::to_string(id) + ".",
            "id"};
}

}  // namespace ferrolink
