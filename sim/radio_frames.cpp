/*
 * Builds the frames a simulated radio answers with. Each is an NRCP reply, its command with the
 * top bit set, wrapped by the reader's own nrnp() and then relabelled as going from the radio to
 * the program. Any change to frame bytes must be followed by a reseal, because the NRNP checksum
 * covers the whole frame and the NRCP checksum covers the packet inside it. Read replies and write
 * acknowledgements share one header: result, request prefix, address and length.
 */
#include "sim/radio_frames.hpp"

#include "link/frames.hpp"

namespace ferrolink::sim::RadioFrames {

namespace {

// Thirteen bytes in all: the result byte, the prefix copied from the request side, then the
// address and the length, both little-endian.
Bytes memoryReplyHeader(std::uint32_t address, std::uint16_t length) {
    Bytes data;
    data.reserve(13);
    data.push_back(0x00);  // result: success
    data.insert(data.end(), std::begin(NorixSerialReader::memoryRequestPrefix),
                std::end(NorixSerialReader::memoryRequestPrefix));
    appendUInt32LE(data, address);
    appendUInt16LE(data, length);
    return data;
}

}  // namespace

void resealFrame(Bytes& frame) {
    // The checksum bytes are zeroed first so that the sum does not include their old value.
    frame[10] = 0;
    frame[11] = 0;
    const std::uint16_t checksum = NorixSerialReader::internetChecksum(frame);
    frame[10] = static_cast<std::uint8_t>(checksum & 0xFF);
    frame[11] = static_cast<std::uint8_t>(checksum >> 8);
}

std::uint8_t packetChecksum(const std::uint8_t* first, std::size_t count) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += first[i];
    }
    // Unsigned wrap-around and the mask give the result modulo 256: bytes summing to 0x40 give
    // 0xF2.
    return static_cast<std::uint8_t>((0x32u - sum) & 0xFF);
}

void resealPacket(Bytes& frame) {
    // Command, length and data run from offset 13 up to the checksum and the end byte.
    frame[frame.size() - 2] = packetChecksum(frame.data() + 13, frame.size() - 15);
    // The frame checksum comes last because it covers the packet checksum byte just written.
    resealFrame(frame);
}

Bytes radioFrame(const Bytes& payload) {
    Bytes frame = NorixSerialReader::nrnp(payload);
    frame[4] = 0x10;  // from the radio
    frame[5] = 0x20;  // to the program
    resealFrame(frame);
    return frame;
}

Bytes reply(std::uint16_t command, const Bytes& data) {
    // Setting bit 15 marks the packet as the reply to that same command.
    return radioFrame(NorixSerialReader::nrcp(command | 0x8000, data));
}

Bytes identityFrame(const std::vector<Bytes>& fields) {
    Bytes data{0x00};
    for (const auto& field : fields) {
        data.insert(data.end(), field.begin(), field.end());
        data.push_back(0x00);
    }
    return reply(NorixSerialReader::Command::identity, data);
}

Bytes ascii(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes utf16(std::string_view text) {
    Bytes bytes;
    for (char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0x00);
    }
    return bytes;
}

std::string_view defaultSerial(RadioModel model) {
    return model == RadioModel::zp5k ? "5K2604117" : "KI2609358";
}

Bytes identityFrame(RadioModel model, std::string_view serial) {
    if (model == RadioModel::zp5k) {
        return identityFrame({ascii("ZP5K"), ascii("V2.14.07"), ascii(serial), ascii("UHF1")});
    }
    return identityFrame({utf16("ZP5Ki"), ascii("V3.02.11"), ascii(serial), ascii("UHF1")});
}

Bytes readReply(std::uint32_t address, const Bytes& payload) {
    Bytes data = memoryReplyHeader(address, static_cast<std::uint16_t>(payload.size()));
    data.insert(data.end(), payload.begin(), payload.end());
    return reply(NorixSerialReader::Command::memoryRead, data);
}

Bytes writeAcknowledgement(std::uint32_t address, std::uint16_t length) {
    return reply(NorixSerialReader::Command::memoryWrite, memoryReplyHeader(address, length));
}

}  // namespace ferrolink::sim::RadioFrames
