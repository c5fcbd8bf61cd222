/*
 * Checks each channel's two frequencies and its name, adding one issue for each failed check, in
 * channel order. validationIssues keeps only the texts of those issues.
 */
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
    // A name of 32 bytes is refused, so at most 31 bytes pass. Every byte must be below 0x80, so
    // any multibyte UTF-8 character fails.
    return name.size() < 32 && std::all_of(name.begin(), name.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x80;
           });
}

}  // namespace

std::vector<PlanIssue> planIssues(const std::vector<Channel>& channels) {
    using Field = PlanIssue::Field;
    std::vector<PlanIssue> issues;
    for (const Channel& channel : channels) {
        const std::string key = channel.rcdKey();
        const auto add = [&](Field field, const char* problem) {
            issues.push_back({key, field, key + ": " + problem});
        };
        if (!withinBand(channel.rxMHz)) {
            add(Field::rxMHz, "receive frequency is outside 400\u2013500 MHz.");
        }
        if (!withinBand(channel.txMHz)) {
            add(Field::txMHz, "transmit frequency is outside 400\u2013500 MHz.");
        }
        // A name made only of blanks counts as empty. A name made of U+3000 spaces fails this
        // check and the next one, so one field gets two issues.
        if (trimmedWhitespace(channel.name).empty()) {
            add(Field::name, "channel name is empty.");
        }
        if (!isShortASCII(channel.name)) {
            add(Field::name, "name must be 31 or fewer ASCII characters.");
        }
    }
    return issues;
}

std::vector<std::string> validationIssues(const std::vector<Channel>& channels) {
    std::vector<std::string> texts;
    for (PlanIssue& issue : planIssues(channels)) {
        // planIssues returns a temporary, so its texts can be moved out of it.
        texts.push_back(std::move(issue.text));
    }
    return texts;
}

}  // namespace ferrolink
