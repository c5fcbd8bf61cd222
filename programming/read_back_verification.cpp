/*
 * Checks a power-cycle read-back against the pending write in a fixed order: decoded channels,
 * then configuration bytes, then the recorded physical slot order. The first check that finds
 * issues throws them, one per line.
 */
#include "programming/read_back_verification.hpp"

#include <string>

#include "formats/rcd_codec.hpp"
#include "formats/rcd_document.hpp"
#include "link/norix_serial_error.hpp"
#include "programming/configuration_verification.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

/// At most this many messages of one check reach the user.
constexpr std::size_t messageLimit = 8;

// Joins at most messageLimit messages with newlines, so of 12 issues only the first 8 reach the
// error.
[[noreturn]] void mismatch(const std::vector<std::string>& messages) {
    std::string text;
    for (std::size_t i = 0; i < messages.size() && i < messageLimit; ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += messages[i];
    }
    throw NorixSerialError::readBackMismatch(text);
}

}  // namespace

std::vector<Channel> verifyReadBack(const NorixPendingVerification& pending,
                                    const Bytes& readBack) {
    const RadioModel model = pending.before.model;
    auto actual = RCDCodec::channels(RCDDocument(readBack, model));
    if (const auto issues = RCDCodec::channelVerificationIssues(pending.channels, actual);
        !issues.empty()) {
        mismatch(issues);
    }
    if (const auto issues =
            configurationVerificationIssues(pending.target, readBack, model, messageLimit);
        !issues.empty()) {
        mismatch(issues);
    }
    // Runs only when the write recorded a layout, and only after both logical checks have passed,
    // so its message concerns the slot order alone.
    if (pending.expectedPhysicalLayout &&
        *pending.expectedPhysicalLayout != RCDCodec::physicalChannelLayout(readBack)) {
        mismatch(
            {"The 32 records match logically, but the physical channel-slot order does not "
             "match the clone master."});
    }
    return actual;
}

}  // namespace ferrolink::NorixSerialReader
