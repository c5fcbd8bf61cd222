#pragma once

#include <stdexcept>
#include <string>

namespace ferrolink {

/// The error of image decoding and encoding. `what()` is the text shown to the user.
class RCDError : public std::runtime_error {
public:
    enum class Kind { missingChannels, invalidFrequency, invalidContainer };

    static RCDError missingChannels(int count);
    static RCDError invalidFrequency(const std::string& key);
    static RCDError invalidContainer();

    Kind kind() const { return kind_; }
    /// Records found (missingChannels).
    int count() const { return count_; }
    /// Slot key (invalidFrequency).
    const std::string& key() const { return key_; }

private:
    RCDError(Kind kind, const std::string& description, int count = 0, std::string key = {});

    Kind kind_;
    int count_;
    std::string key_;
};

}  // namespace ferrolink
