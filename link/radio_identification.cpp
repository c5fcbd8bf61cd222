/*
 * Identifies the radio on a cable without touching its memory. askIdentity repeats the mode-4
 * identity request, each time waiting for an identity reply. identifyAttachedRadio drives a whole
 * session around it: it connects, retries once after the preamble, and ends with the closing
 * handshake.
 */
#include "link/radio_identification.hpp"

#include "link/connection.hpp"
#include "link/frames.hpp"
#include "link/identity.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_session.hpp"
#include "link/replies.hpp"
#include "link/reply_wait.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

constexpr int identityAttempts = 3;
constexpr ReplyWait identityWait{1.2, 0.25};
constexpr double preambleReplySeconds = 0.35;
constexpr double closingReplySeconds = 0.4;

bool isIdentityReply(const Bytes& frame) {
    return isReplyTo(frame, Command::identity);
}

}  // namespace

std::optional<Bytes> askIdentity(NRNPStream& stream) {
    for (int attempt = 0; attempt < identityAttempts; ++attempt) {
        stream.write(identityRequest(4));
        if (auto frame = awaitReply(stream, identityWait, isIdentityReply)) {
            return frame;
        }
    }
    return std::nullopt;
}

AttachedRadio identifyAttachedRadio(const std::string& port, const LinkContext& context) {
    RadioSession session(port, context);
    NRNPStream& stream = session.stream();
    establishConnection(stream);
    auto frame = askIdentity(stream);
    if (!frame) {
        // The preamble's reply, if one arrives within 0.35 s, is consumed here and dropped.
        stream.write(preambleRequest());
        stream.nextFrame(preambleReplySeconds);
        frame = askIdentity(stream);
    }
    if (!frame) {
        throw NorixSerialError::identityFailed();
    }
    // This is reached only once an identity frame is in hand.
    session.closingHandshake(closingReplySeconds);
    return {printableIdentity(*frame), detectedModel(*frame)};
}

}  // namespace ferrolink::NorixSerialReader
