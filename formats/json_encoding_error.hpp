#pragma once

#include <stdexcept>
#include <string>

namespace ferrolink {

/// A value that a JSON file cannot hold. `what()` is the text shown to the user.
class JSONEncodingError : public std::runtime_error {
public:
    enum class Kind { invalidFrequency, invalidText };

    /// A frequency that is not a finite number, in the channel of slot `key`.
    static JSONEncodingError invalidFrequency(const std::string& key);
    /// Text that is not valid UTF-8.
    static JSONEncodingError invalidText();

    Kind kind() const { return kind_; }
    const std::string& key() const { return key_; }

private:
    JSONEncodingError(Kind kind, const std::string& description, std::string key = {});

    Kind kind_;
    std::string key_;
};

}  // namespace ferrolink
