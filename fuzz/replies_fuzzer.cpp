// libFuzzer target for the recognition of replies: the reply test of every command, the payload of
// a memory read reply and the validity of a write acknowledgement, on arbitrary frames and on
// replies built as the radio builds them. The input is
//   flags delta address(4, LE) length(2, LE) frame...
// where flag bit 0 takes the address from the frame's own bytes 24-27 and bit 1 the length from
// its bytes 28-29, so that most frames get past the address and length tests; the remaining flag
// bits pick the byte of a built acknowledgement that is changed by `delta`.
//
// Each test must accept exactly the frames its documented layout describes, the payload must lie
// inside the frame, and a reply built for an address and length must be recognised for them only.
#include <cstdint>
#include <initializer_list>

#include "fuzz/fuzz_support.hpp"
#include "link/frames.hpp"
#include "link/replies.hpp"
#include "sim/radio_frames.hpp"

using namespace ferrolink;
using namespace ferrolink::NorixSerialReader;
using fuzz::check;

namespace {

constexpr std::size_t largestReadPayload = maxFrameLength - 32;

std::uint16_t commandAt(const Bytes& frame) {
    return readUInt16LE(frame, 13);
}

void checkReplyTests(const Bytes& frame) {
    for (const std::uint16_t command :
         {Command::preamble, Command::identity, Command::memoryRead, Command::memoryWrite,
          Command::closing, Command::capability}) {
        const bool answers = frame.size() >= 16 && commandAt(frame) == (command | 0x8000);
        check(isReplyTo(frame, command) == answers,
              "a reply is a frame of 16 bytes or more with the command | 0x8000 at 13-14");
        check(carriesCommand(frame, command) == (frame.size() >= 15 && commandAt(frame) == command),
              "a frame carries the command at 13-14 when it has 15 bytes or more");
    }
}

void checkReadReply(const Bytes& frame, std::uint32_t address) {
    const auto payload = readReplyPayload(frame, address);
    const bool wellFormed = frame.size() >= 32 && commandAt(frame) == 0x81C7 &&
                            readUInt32LE(frame, 24) == address && readUInt16LE(frame, 28) != 0 &&
                            frame.size() >= readUInt16LE(frame, 28) + std::size_t{32};
    check(payload.has_value() == wellFormed,
          "a read reply is accepted exactly when its layout holds for the address");
    if (payload) {
        check(payload->data() == frame.data() + 30 && payload->size() == readUInt16LE(frame, 28),
              "the payload is the m bytes from offset 30");
    }
}

void checkAcknowledgement(const Bytes& frame, std::uint32_t address, std::size_t length) {
    const bool wellFormed = frame.size() == 32 && commandAt(frame) == 0x81C8 && frame[17] == 0 &&
                            frame[18] == 0 && frame[19] == 0 && frame[20] == 0 && frame[21] == 1 &&
                            readUInt32LE(frame, 24) == address && readUInt16LE(frame, 28) == length;
    check(isValidWriteAcknowledgement(frame, address, length) == wellFormed,
          "an acknowledgement is valid exactly when its layout holds for address and length");
}

/// Replies built as the radio builds them are recognised for their own address and length only.
void checkBuiltReplies(std::uint32_t address, std::uint16_t length, const Bytes& content,
                       std::size_t changedByte, std::uint8_t delta) {
    const Bytes payload(content.begin(),
                        content.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(content.size(), largestReadPayload)));
    const Bytes reply = sim::RadioFrames::readReply(address, payload);
    const auto read = readReplyPayload(reply, address);
    check(payload.empty() ? !read : read && Bytes(read->begin(), read->end()) == payload,
          "a built read reply gives back its payload");
    check(!readReplyPayload(reply, address + 1), "a read reply answers its own address only");

    Bytes acknowledgement = sim::RadioFrames::writeAcknowledgement(address, length);
    check(isValidWriteAcknowledgement(acknowledgement, address, length),
          "a built acknowledgement is valid");
    check(!isValidWriteAcknowledgement(acknowledgement, address + 1, length) &&
              !isValidWriteAcknowledgement(acknowledgement, address, length + 1u),
          "an acknowledgement is valid for its own address and length only");
    acknowledgement[changedByte] ^= delta;
    const bool examined = changedByte == 13 || changedByte == 14 ||
                          (changedByte >= 17 && changedByte <= 21) ||
                          (changedByte >= 24 && changedByte <= 29);
    check(isValidWriteAcknowledgement(acknowledgement, address, length) == !examined,
          "a changed acknowledgement byte matters exactly when the test examines it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const std::uint8_t delta = static_cast<std::uint8_t>(input.byte() | 1);
    std::uint32_t address = input.uint32();
    std::uint16_t length = input.uint16();
    const Bytes frame = input.rest();
    if ((flags & 1) != 0 && frame.size() >= 28) {
        address = readUInt32LE(frame, 24);
    }
    if ((flags & 2) != 0 && frame.size() >= 30) {
        length = readUInt16LE(frame, 28);
    }

    checkReplyTests(frame);
    checkReadReply(frame, address);
    checkAcknowledgement(frame, address, length);
    checkBuiltReplies(address, length, frame, (flags >> 2) % writeAcknowledgementLength, delta);
    return 0;
}
