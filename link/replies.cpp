/*
 * Checks frames from the radio against the memory request they answer: a read reply yields its
 * payload as a span into the frame, valid only while that frame lives, and a write acknowledgement
 * is a yes/no match on command, status bytes, address and length.
 */
#include "link/replies.hpp"

#include "link/frames.hpp"

namespace ferrolink::NorixSerialReader {

namespace {

constexpr std::size_t addressOffset = 24;
constexpr std::size_t lengthOffset = 28;
constexpr std::size_t payloadOffset = 30;
constexpr std::size_t shortestReadReply = 32;

}  // namespace

std::optional<std::span<const std::uint8_t>> readReplyPayload(const Bytes& frame,
                                                              std::uint32_t address) {
    // The size test comes first so the address read at bytes 24-27 stays inside the frame.
    if (frame.size() < shortestReadReply || !carriesCommand(frame, Command::memoryRead | 0x8000) ||
        readUInt32LE(frame, addressOffset) != address) {
        return std::nullopt;
    }
    const std::size_t length = readUInt16LE(frame, lengthOffset);
    // A 200-byte block needs a frame of at least 232 bytes; bytes beyond that are allowed.
    if (length == 0 || frame.size() < length + shortestReadReply) {
        return std::nullopt;
    }
    return std::span<const std::uint8_t>(frame.data() + payloadOffset, length);
}

bool isValidWriteAcknowledgement(const Bytes& frame, std::uint32_t address,
                                 std::size_t payloadLength) {
    return frame.size() == writeAcknowledgementLength &&
           carriesCommand(frame, Command::memoryWrite | 0x8000) && frame[17] == 0x00 &&
           frame[18] == 0x00 && frame[19] == 0x00 && frame[20] == 0x00 && frame[21] == 0x01 &&
           readUInt32LE(frame, addressOffset) == address &&
           readUInt16LE(frame, lengthOffset) == payloadLength;
}

}  // namespace ferrolink::NorixSerialReader
