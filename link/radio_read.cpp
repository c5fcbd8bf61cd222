/*
 * Reads a radio's whole memory into a backup. readImage opens a session, connects, sends the
 * preamble when the model wants it, and checks the identity against the requested model. It then
 * reads each planned block into an image prefilled with 0xFF and reports progress after every
 * block. readRadio hands the finished image, identity and read addresses to saveBackup. readBlock
 * tries each block up to three times and wakes a freshly powered radio whose first block comes
 * back blank.
 */
#include "link/radio_read.hpp"

#include <algorithm>

#include "formats/image_marker.hpp"
#include "formats/rcd_document.hpp"
#include "link/backup.hpp"
#include "link/connection.hpp"
#include "link/frames.hpp"
#include "link/identity.hpp"
#include "link/norix_serial_error.hpp"
#include "link/radio_identification.hpp"
#include "link/radio_session.hpp"
#include "link/read_ranges.hpp"
#include "link/replies.hpp"
#include "link/reply_wait.hpp"
#include "model/radio_profile.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

constexpr int blockAttempts = 3;
constexpr double preambleReplySeconds = 0.35;
constexpr ReplyWait blockWait{1.0, 0.2, false, readReplyLength(readBlockSize)};
constexpr ReplyWait wakeWait{1.2, 0.2};
constexpr double closingReplySeconds = 0.4;

struct ImageRead {
    Bytes image;
    RadioIdentity identity;
    std::vector<std::uint32_t> addresses;
};

bool isIdentityReply(const Bytes& frame) {
    return isReplyTo(frame, Command::identity);
}

void checkModel(const Bytes& identityFrame, const std::string& identity, RadioModel requested) {
    const auto model = detectedModel(identityFrame);
    if (!model) {
        // An identity that names no known model reports both accepted models as expected.
        throw NorixSerialError::wrongModel("ZP5K or ZP5Ki", identity);
    }
    // A known but different model names both the requested and the detected model.
    if (*model != requested) {
        throw NorixSerialError::wrongModel(std::string(rawValue(requested)), identity,
                                           std::string(rawValue(*model)));
    }
}

/// A radio just powered on reads address 0 as all 0xFF until it is woken. Neither a reply nor
/// silence is an error here.
void wake(NRNPStream& stream) {
    const Bytes request = identityRequest(0);
    stream.write(request);
    stream.write(request);
    awaitReply(stream, wakeWait, isIdentityReply);
}

/// Reads one block into the image; false when no acceptable reply came in three attempts.
bool readBlock(NRNPStream& stream, std::uint32_t address, Bytes& image) {
    // A reply is accepted only when readReplyPayload finds a payload for this very address;
    // replies for other addresses are not accepted.
    const auto accepts = [address](const Bytes& frame) {
        return readReplyPayload(frame, address).has_value();
    };
    for (int attempt = 0; attempt < blockAttempts; ++attempt) {
        stream.write(memoryRead(address, static_cast<std::uint16_t>(readBlockSize)));
        const auto reply = awaitReply(stream, blockWait, accepts);
        if (!reply) {
            continue;
        }
        // The predicate has already accepted this reply, so the payload is present.
        const auto payload = *readReplyPayload(*reply, address);
        if (address == 0 && std::all_of(payload.begin(), payload.end(),
                                        [](std::uint8_t byte) { return byte == 0xFF; })) {
            // The wake uses up this attempt, so a radio that keeps answering all 0xFF at address 0
            // fails the block after three tries.
            wake(stream);
            continue;
        }
        // A reply longer than the room left (the last block) is clipped at the image's end.
        const std::size_t room = address < image.size() ? image.size() - address : 0;
        const std::size_t count = std::min(payload.size(), room);
        std::copy_n(payload.begin(), count, image.begin() + address);
        return true;
    }
    return false;
}

void checkImage(const Bytes& image, RadioModel model) {
    if (!holdsImageMarker(image)) {
        throw NorixSerialError::invalidRadioImage();
    }
    // Only a check: throws RCDError::missingChannels unless exactly 32 records are found.
    (void)RCDDocument(image, model);
}

ImageRead readImage(const std::string& port, RadioModel requestedModel, ImageCheck check,
                    const LinkContext& context) {
    // The plan fixes both the order of the reads and the total that progress counts against.
    const std::vector<std::uint32_t> plan = readAddresses(requestedModel);
    const int total = static_cast<int>(plan.size());
    context.report(ProgressPhase::connecting, 0, total);
    RadioSession session(port, context);
    NRNPStream& stream = session.stream();
    establishConnection(stream);

    if (radioProfile(requestedModel).sendsPreamble) {
        stream.write(preambleRequest());
        stream.nextFrame(preambleReplySeconds);
    }

    const auto identityFrame = askIdentity(stream);
    if (!identityFrame) {
        throw NorixSerialError::identityFailed();
    }
    ImageRead read;
    read.identity = {printableIdentity(*identityFrame), identityDigest(*identityFrame)};
    checkModel(*identityFrame, read.identity.text, requestedModel);

    // Bytes at addresses the plan skips stay 0xFF in the image.
    read.image.assign(radioImageSize, 0xFF);
    read.addresses.reserve(plan.size());
    context.report(ProgressPhase::reading, 0, total);
    for (const std::uint32_t address : plan) {
        if (!readBlock(stream, address, read.image)) {
            throw NorixSerialError::blockReadFailed(address);
        }
        // A failed block throws before this point, so a returned read lists exactly the planned
        // addresses in plan order.
        read.addresses.push_back(address);
        context.report(ProgressPhase::reading, static_cast<int>(read.addresses.size()), total);
    }

    // Any other ImageCheck value skips both the marker check and the record check.
    if (check == ImageCheck::radioImage) {
        checkImage(read.image, requestedModel);
    }
    context.report(ProgressPhase::closing, total, total);
    session.closingHandshake(closingReplySeconds);
    return read;
}

}  // namespace

NorixLiveReadResult readRadio(const std::string& port, RadioModel requestedModel,
                              const LinkContext& context, ImageCheck check) {
    ImageRead read = readImage(port, requestedModel, check, context);  // the port is closed here
    return saveBackup(read.image, read.identity, port, read.addresses, requestedModel, context);
}

}  // namespace ferrolink::NorixSerialReader
