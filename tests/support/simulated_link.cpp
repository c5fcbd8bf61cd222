/*
 * Holds gtest helpers for simulated radio sessions: recordedNoViolation turns a radio's violation
 * list into an assertion result with hex dumps, and SimulatedLink builds the radio, cable and
 * context and checks that list when it goes.
 */
#include "support/simulated_link.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace ferrolink::test_support {

namespace {

/// The bytes in hexadecimal, the first 48 of them.
std::string hex(const Bytes& bytes) {
    // At most 48 bytes are printed; a longer one ends with its size, so 50 bytes print 48 pairs
    // and then "... (50 bytes)".
    constexpr std::size_t shown = 48;
    std::string text;
    // Four characters hold two hex digits, a space and the terminating null.
    char digits[4];
    for (std::size_t i = 0; i < std::min(bytes.size(), shown); ++i) {
        std::snprintf(digits, sizeof digits, "%02X ", bytes[i]);
        text += digits;
    }
    if (bytes.size() > shown) {
        text += "... (" + std::to_string(bytes.size()) + " bytes)";
    }
    return text;
}

}  // namespace

testing::AssertionResult recordedNoViolation(const sim::SimulatedRadio& radio) {
    if (radio.violations().empty()) {
        return testing::AssertionSuccess();
    }
    auto failure = testing::AssertionFailure();
    failure << "the radio refused " << radio.violations().size() << " request(s):";
    for (const auto& violation : radio.violations()) {
        failure << "\n  " << violation.reason << ": " << hex(violation.bytes);
    }
    return failure;
}

SimulatedLink::SimulatedLink(RadioModel model, sim::SampleImageOptions image,
                             sim::WireTiming timing)
    : cable(sim::SimulatedRadio(model, sim::makeSampleImage(image)), timing),
      context(cable.context(backups.path())) {}

SimulatedLink::~SimulatedLink() {
    // EXPECT records the failure on the running test without cutting the teardown short.
    EXPECT_TRUE(recordedNoViolation(radio()));
}

}  // namespace ferrolink::test_support
