/*
 * Builds the frames sent to the radio and reads commands out of received ones. nrcp wraps a
 * command and its data in a packet with a one-byte sum and an end byte. nrnp puts that packet
 * after a 12-byte header whose bytes 10-11 hold an internet checksum. In every request built here
 * the packet starts at frame byte 12, which is where carriesCommand and isReplyTo look.
 */
#include "link/frames.hpp"

#include <stdexcept>

namespace ferrolink::NorixSerialReader {

std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    // Bytes pair into little-endian words, first byte low: {01 02 03} sums to 0x0201, the odd last
    // byte adds 0x03 for 0x0204, and the complement is 0xFDFB.
    for (; i + 1 < size; i += 2) {
        sum += static_cast<std::uint32_t>(data[i]) + 256u * data[i + 1];
    }
    if (i < size) {
        sum += data[i];
    }
    std::uint32_t folded = (sum >> 16) + (sum & 0xFFFF);
    folded += folded >> 16;
    return static_cast<std::uint16_t>(~folded);
}

Bytes nrnp(const Bytes& payload) {
    if (payload.size() > maxPayloadLength) {
        throw std::length_error("an NRNP frame carries at most 243 payload bytes");
    }
    // Byte 9 is the whole frame's length, payload plus the 12 header bytes; with the 243-byte cap
    // it stays within 255.
    Bytes frame{
        0x7E, 0x01, 0x00, 0x00, 0x20,
        0x10, 0x00, 0x01, 0x00, static_cast<std::uint8_t>(payload.size() + frameHeaderLength),
        0x00, 0x00};
    frame.reserve(frame.size() + payload.size());
    frame.insert(frame.end(), payload.begin(), payload.end());
    // Computed while bytes 10-11 are still zero, then stored low byte first.
    const std::uint16_t checksum = internetChecksum(frame);
    frame[10] = static_cast<std::uint8_t>(checksum & 0xFF);
    frame[11] = static_cast<std::uint8_t>(checksum >> 8);
    return frame;
}

Bytes nrcp(std::uint16_t command, const Bytes& data) {
    Bytes packet{0x02};
    packet.reserve(data.size() + 7);
    appendUInt16LE(packet, command);
    appendUInt16LE(packet, static_cast<std::uint16_t>(data.size()));
    packet.insert(packet.end(), data.begin(), data.end());
    std::uint32_t sum = 0;
    for (std::size_t i = 1; i < packet.size(); ++i) {
        sum += packet[i];
    }
    // The sum runs over command, length and data, not the leading 0x02. For command 0x0201 with
    // data {0x17} it is 0x1B, so the byte is 0x32 - 0x1B = 0x17, taken mod 256.
    packet.push_back(static_cast<std::uint8_t>((0x32u - sum) & 0xFF));
    packet.push_back(0x03);
    return packet;
}

const Bytes& connect() {
    static const Bytes frame{0x7E, 0x00, 0x00, 0xFE, 0x20, 0x10,
                             0x00, 0x00, 0x00, 0x0C, 0x60, 0xE5};
    return frame;
}

const Bytes& connectReply() {
    static const Bytes frame{0x7E, 0x00, 0x00, 0xFD, 0x10, 0x20,
                             0x00, 0x00, 0x00, 0x0C, 0x70, 0xD6};
    return frame;
}

Bytes identityRequest(std::uint8_t mode) {
    Bytes data(17, 0x00);
    data[0] = mode;
    return nrnp(nrcp(Command::identity, data));
}

namespace {

Bytes memoryRequestHeader(std::uint32_t address, std::uint16_t length) {
    Bytes data(std::begin(memoryRequestPrefix), std::end(memoryRequestPrefix));
    appendUInt32LE(data, address);
    appendUInt16LE(data, length);
    return data;
}

}  // namespace

Bytes memoryRead(std::uint32_t address, std::uint16_t length) {
    return nrnp(nrcp(Command::memoryRead, memoryRequestHeader(address, length)));
}

Bytes memoryWrite(std::uint32_t address, const Bytes& payload) {
    Bytes data = memoryRequestHeader(address, static_cast<std::uint16_t>(payload.size()));
    data.insert(data.end(), payload.begin(), payload.end());
    return nrnp(nrcp(Command::memoryWrite, data));
}

Bytes preambleRequest() {
    return nrnp(nrcp(Command::preamble, {0x17}));
}

Bytes capabilityRequest() {
    return nrnp(nrcp(Command::capability, {0x76, 0x00, 0x02, 0x00, 0x20, 0x00}));
}

Bytes closingRequest() {
    return nrnp(nrcp(Command::closing, {0x00}));
}

bool carriesCommand(const Bytes& frame, std::uint16_t command) {
    return frame.size() >= 15 && readUInt16LE(frame, 13) == command;
}

bool isReplyTo(const Bytes& frame, std::uint16_t command) {
    // Beyond carriesCommand's 15 bytes, this asks for at least one byte past the command; a reply
    // to memoryRead (0x01C7) carries 0x81C7.
    return frame.size() >= 16 && carriesCommand(frame, command | 0x8000);
}

}  // namespace ferrolink::NorixSerialReader
