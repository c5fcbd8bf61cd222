/*
 * Writes a whole image to a radio over a serial session. programRadio checks the image, opens a
 * RadioSession and then runs three steps on its stream. prepareForWriting performs a fixed
 * sequence of handshakes and checks the identity; writeBlocks sends each block of the model's
 * write plan and checks each acknowledgement; the session's closing handshake comes last. send
 * writes a request one or more times and then waits for a reply to its command, and handshake
 * turns a missing reply into writePreparationFailed. Progress goes to the context in the phases
 * connecting, preparing, writing and closing. programKi and programZP5K only fix the model.
 */
#include "programming/radio_programming.hpp"

#include "formats/image_marker.hpp"
#include "formats/rcd_document.hpp"
#include "link/connection.hpp"
#include "link/frames.hpp"
#include "link/identity.hpp"
#include "link/norix_serial_error.hpp"
#include "link/progress.hpp"
#include "link/radio_session.hpp"
#include "link/replies.hpp"
#include "link/reply_wait.hpp"
#include "model/radio_profile.hpp"
#include "programming/write_plans.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

/// Every handshake and block is answered within 1.5 s, polled in slices of at most 0.25 s.
constexpr ReplyWait replyWait{1.5, 0.25, true};
// Used both to drain the reply to the preamble and for the closing handshake.
constexpr double drainSeconds = 0.5;
/// The cold memory probe asks for the first 200 bytes; its content is not examined.
constexpr std::uint16_t coldProbeLength = 200;

// All copies are written back to back before a single wait. Only a frame for which
// isReplyTo(frame, command) holds is accepted, and nullopt means none arrived within replyWait.
std::optional<Bytes> send(NRNPStream& stream, const Bytes& request, int copies,
                          std::uint16_t command) {
    for (int copy = 0; copy < copies; ++copy) {
        stream.write(request);
    }
    return awaitReply(stream, replyWait,
                      [command](const Bytes& frame) { return isReplyTo(frame, command); });
}

// Used for steps whose reply content is not examined: only a missing reply matters, and it is
// reported with the step's own text.
void handshake(NRNPStream& stream, const Bytes& request, int copies, std::uint16_t command,
               std::string_view timeoutText) {
    if (!send(stream, request, copies, command)) {
        throw NorixSerialError::writePreparationFailed(std::string(timeoutText));
    }
}

// The identity is checked against `expectedIdentity` before any later step, so a different radio
// is refused before the mode 7 unlock. Each step after it has its own timeout text, so the error
// names the step that failed. The mode 7 unlock is the last step, and writeBlocks follows it.
void prepareForWriting(NRNPStream& stream, const RadioProfile& profile,
                       const std::string& expectedIdentity) {
    const WritePreparation& preparation = profile.preparation;
    establishConnection(stream);
    if (profile.sendsPreamble) {
        stream.write(preambleRequest());
        // Whatever frame arrives within drainSeconds is taken and ignored.
        stream.nextFrame(drainSeconds);
    }
    const auto identity = send(stream, identityRequest(4), 1, Command::identity);
    if (!identity) {
        throw NorixSerialError::writePreparationFailed(
            std::string(preparation.identityTimeoutText));
    }
    // An exact text comparison: any difference is reported as wrongModel, carrying the profile's
    // text and the text the radio gave.
    if (const auto text = printableIdentity(*identity); text != expectedIdentity) {
        throw NorixSerialError::wrongModel(std::string(preparation.sameRadioText), text);
    }
    if (preparation.secondIdentityHandshake) {
        handshake(stream, identityRequest(4), 2, Command::identity,
                  "second identity handshake timed out");
    }
    handshake(stream, memoryRead(0, coldProbeLength), 1, Command::memoryRead,
              "cold memory probe timed out");
    handshake(stream, identityRequest(2), 2, Command::identity, "mode 2 handshake timed out");
    handshake(stream, capabilityRequest(), 2, Command::capability,
              "first capability handshake timed out");
    handshake(stream, identityRequest(2), 1, Command::identity,
              "second mode 2 handshake timed out");
    handshake(stream, capabilityRequest(), 2, Command::capability,
              "second capability handshake timed out");
    handshake(stream, identityRequest(7), 1, Command::identity, "mode 7 write unlock timed out");
}

// Progress starts at 0 of total and advances only after a valid acknowledgement, so `done` counts
// acknowledged blocks. Any failure throws with the block's address, and the blocks before it stay
// written.
void writeBlocks(NRNPStream& stream, const std::vector<WriteBlock>& plan, const Bytes& target,
                 const LinkContext& context) {
    const int total = static_cast<int>(plan.size());
    int done = 0;
    context.report(ProgressPhase::writing, done, total);
    for (const auto& block : plan) {
        // Relies on programRadio's size check: each block's address and length must lie within the
        // 130,000-byte target.
        const auto first = target.begin() + block.address;
        std::optional<Bytes> acknowledgement;
        try {
            acknowledgement =
                send(stream, memoryWrite(block.address, Bytes(first, first + block.length)), 1,
                     Command::memoryWrite);
        } catch (const NorixSerialError& error) {
            // The cable failed with part of the radio written: the technician must learn where
            // the write stopped and that the backup may be needed, not only the port's error.
            if (error.kind() != NorixSerialError::Kind::configureFailed) {
                throw;
            }
            throw NorixSerialError::writeBlockFailed(block.address, error.text());
        }
        if (!acknowledgement) {
            throw NorixSerialError::writeBlockFailed(block.address,
                                                     "radio acknowledgement timed out");
        }
        // The acknowledgement must match this block's address and length, not merely answer the
        // write command.
        if (!isValidWriteAcknowledgement(*acknowledgement, block.address, block.length)) {
            throw NorixSerialError::writeBlockFailed(block.address,
                                                     "radio returned an invalid acknowledgement");
        }
        context.report(ProgressPhase::writing, ++done, total);
    }
}

}  // namespace

int programRadio(RadioModel model, const std::string& port, const Bytes& target,
                 const std::string& expectedIdentity, const LinkContext& context) {
    // Checked before any port is opened, so an image of the wrong size or without the marker never
    // reaches the radio.
    if (target.size() != radioImageSize || !holdsImageMarker(target)) {
        throw NorixSerialError::invalidRadioImage();
    }
    const RadioProfile& profile = radioProfile(model);
    // The plan is built first so that the block total is known from the first progress report.
    const auto plan = writeAddressPlan(model);
    const int total = static_cast<int>(plan.size());
    context.report(ProgressPhase::connecting, 0, total);
    // The stream belongs to the session, so the reference below is usable only while `session`
    // exists.
    RadioSession session(port, context);
    NRNPStream& stream = session.stream();
    context.report(ProgressPhase::preparing, 0, total);
    prepareForWriting(stream, profile, expectedIdentity);
    writeBlocks(stream, plan, target, context);
    context.report(ProgressPhase::closing, total, total);
    // Runs only after every block was acknowledged, because any failure has already thrown.
    session.closingHandshake(drainSeconds);
    // Equals the number of acknowledged blocks, since any block that is not acknowledged throws
    // before this point.
    return static_cast<int>(plan.size());
}

// Fixes the model to the one in zp5kiProfile; everything else is programRadio.
int programKi(const std::string& port, const Bytes& target, const std::string& expectedIdentity,
              const LinkContext& context) {
    return programRadio(zp5kiProfile.model, port, target, expectedIdentity, context);
}

// Fixes the model to the one in zp5kProfile; everything else is programRadio.
int programZP5K(const std::string& port, const Bytes& target, const std::string& expectedIdentity,
                const LinkContext& context) {
    return programRadio(zp5kProfile.model, port, target, expectedIdentity, context);
}

}  // namespace ferrolink::NorixSerialReader
