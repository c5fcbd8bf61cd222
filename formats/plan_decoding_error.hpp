#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ferrolink {

/// Why a JSON plan file could not be read. `what()` is the text shown to the user and names the
/// key and the channel (counted from 1 in file order) concerned.
class PlanDecodingError : public std::runtime_error {
public:
    enum class Kind {
        invalidJSON,
        notAnObject,
        missingKey,
        wrongType,
        unknownValue,
        invalidDate,
        duplicateId
    };

    /// `channel` is 0 for a key of the plan itself.
    static PlanDecodingError invalidJSON(std::size_t byte);
    /// Also of kind invalidJSON: a number too large for any value.
    static PlanDecodingError numberOutOfRange();
    /// Also of kind invalidJSON: arrays and objects nested far deeper than a plan's.
    static PlanDecodingError nestedTooDeeply();
    static PlanDecodingError notAnObject(std::size_t channel);
    static PlanDecodingError missingKey(const std::string& key, std::size_t channel);
    static PlanDecodingError wrongType(const std::string& key, std::size_t channel,
                                       const std::string& expected);
    static PlanDecodingError unknownValue(const std::string& key, std::size_t channel,
                                          const std::string& value);
    static PlanDecodingError invalidDate(const std::string& value);
    static PlanDecodingError duplicateId(std::int64_t id);

    Kind kind() const { return kind_; }
    /// The key concerned, empty when none.
    const std::string& key() const { return key_; }
    /// The channel concerned, counted from 1; 0 for the plan itself.
    std::size_t channel() const { return channel_; }

private:
    PlanDecodingError(Kind kind, const std::string& description, std::string key = {},
                      std::size_t channel = 0);

    Kind kind_;
    std::string key_;
    std::size_t channel_;
};

}  // namespace ferrolink
