#include "model/plan_validation.hpp"

#include <algorithm>

#include "model/plain_text.hpp"

namespace ferrolink {

namespace {

/// False for a value that is not a number, too.
bool withinBand(double mhz) {
    return mhz >= 400.0 && mhz <= 500.0;
}

bool isShortASCII(const std::string& name) {
    return name.size() < 32 && std::all_of(name.begin(), name.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x80;
           });
}

}  // namespace

std::vector<std::string> validationIssues(const std::vector<Channel>& channels) {
    std::vector<std::string> issues;
    for (const Channel& channel : channels) {
        const std::string key = channel.rcdKey();
        if (!withinBand(channel.rxMHz)) {
            issues.push_back(key + ": receive frequency is outside 400\u2013500 MHz.");
        }
        if (!withinBand(channel.txMHz)) {
            issues.push_back(key + ": transmit frequency is outside 400\u2013500 MHz.");
        }
        if (trimmedWhitespace(channel.name).empty()) {
            issues.push_back(key + ": channel name is empty.");
        }
        if (!isShortASCII(channel.name)) {
            issues.push_back(key + ": name must be 31 or fewer ASCII characters.");
        }
    }
    return issues;
}

}  // namespace ferrolink
