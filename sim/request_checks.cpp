/*
 * Checks one received request frame in three stages, each returning the first fault it finds as a
 * message. The stages are the frame header, then for data frames the NRCP packet layout, then the
 * command and its data length. requestFault stops at the first stage that reports a fault, so a
 * frame with a bad checksum is reported for that alone. The frame must hold at least the 12 header
 * bytes, which every stage reads.
 */
#include "sim/request_checks.hpp"

#include <array>
#include <cstdio>

#include "link/frames.hpp"
#include "sim/radio_frames.hpp"

namespace ferrolink::sim {

namespace Command = NorixSerialReader::Command;

namespace {

constexpr std::uint8_t connectionOpcode = 0xFE;
constexpr std::uint8_t dataOpcode = 0x00;
/// Start, command (2), data length (2), checksum, end.
constexpr std::size_t emptyPacketLength = 7;
/// Request prefix (6), address (4), length (2).
constexpr std::size_t memoryHeaderLength = 12;

// One expected header byte: its offset, and the value a connection request and a data frame each
// carry there.
struct HeaderField {
    std::size_t offset;
    const char* name;
    std::uint8_t connection;
    std::uint8_t data;
};

/// The header bytes after the opcode is known, as the program sends them.
constexpr std::array<HeaderField, 6> headerFields{{
    {1, "version", 0x00, 0x01},
    {2, "block", 0x00, 0x00},
    {4, "source", 0x20, 0x20},
    {5, "destination", 0x10, 0x10},
    {6, "packet number high byte", 0x00, 0x00},
    {7, "packet number low byte", 0x00, 0x01},
}};

template <typename... Args>
std::string formatted(const char* pattern, Args... args) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

std::optional<std::string> headerFault(const Bytes& frame) {
    // The stored checksum is little-endian, and a copy with those bytes zeroed is summed, matching
    // how the checksum was computed.
    const std::uint16_t stored = static_cast<std::uint16_t>(frame[10] | (frame[11] << 8));
    Bytes unsealed = frame;
    unsealed[10] = 0;
    unsealed[11] = 0;
    if (const std::uint16_t expected = NorixSerialReader::internetChecksum(unsealed);
        stored != expected) {
        return formatted("frame checksum 0x%04X, expected 0x%04X", stored, expected);
    }
    if (frame[8] != 0x00) {
        return formatted("length high byte 0x%02X, expected 0x00", frame[8]);
    }
    const std::uint8_t opcode = frame[3];
    if (opcode != connectionOpcode && opcode != dataOpcode) {
        return formatted("unknown frame opcode 0x%02X", opcode);
    }
    for (const auto& field : headerFields) {
        // The opcode picks the column: data frames expect version 0x01 and packet number 0x0001,
        // connection requests zeros there.
        const std::uint8_t expected = opcode == dataOpcode ? field.data : field.connection;
        if (frame[field.offset] != expected) {
            return formatted("header byte %zu (%s) 0x%02X, expected 0x%02X", field.offset,
                             field.name, frame[field.offset], expected);
        }
    }
    return std::nullopt;
}

std::optional<std::string> packetFault(const Bytes& frame) {
    // The packet starts right after the 12-byte header, at offset 12.
    const std::size_t packetLength = frame.size() - NorixSerialReader::frameHeaderLength;
    if (packetLength < emptyPacketLength) {
        return formatted("NRCP packet of %zu bytes, shorter than the 7 of an empty one",
                         packetLength);
    }
    if (frame[12] != 0x02) {
        return formatted("NRCP start byte 0x%02X, expected 0x02", frame[12]);
    }
    if (frame.back() != 0x03) {
        return formatted("NRCP end byte 0x%02X, expected 0x03", frame.back());
    }
    // Data bytes are what remains after the start, command, length, checksum and end bytes: a
    // 20-byte frame has an 8-byte packet and 1 data byte.
    const std::size_t present = packetLength - emptyPacketLength;
    if (const std::uint16_t field = readUInt16LE(frame, 15); field != present) {
        return formatted("NRCP length field %u, but %zu data bytes follow", unsigned{field},
                         present);
    }
    const std::uint8_t stored = frame[frame.size() - 2];
    // The checksum covers the command and length fields, 4 bytes from offset 13, and then the
    // data.
    if (const std::uint8_t expected = RadioFrames::packetChecksum(frame.data() + 13, 4 + present);
        stored != expected) {
        return formatted("NRCP checksum 0x%02X, expected 0x%02X", stored, expected);
    }
    return std::nullopt;
}

/// The data length a command takes, for the commands of fixed length.
std::optional<std::size_t> fixedDataLength(std::uint16_t command) {
    switch (command) {
        case Command::preamble:
        case Command::closing:
            return 1;
        case Command::identity:
            return 17;
        case Command::capability:
            return 6;
        case Command::memoryRead:
            return memoryHeaderLength;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> commandFault(const Bytes& frame) {
    const std::uint16_t command = readUInt16LE(frame, 13);
    const std::size_t dataLength = readUInt16LE(frame, 15);
    // Memory writes are the only command of variable length. Their data is the 12-byte memory
    // header plus the payload, and the header's own length field sits at offset 27: the data
    // starts at 17, then come the 6-byte prefix and the 4-byte address. A data length of 44 needs
    // a field of 32.
    if (command == Command::memoryWrite) {
        if (dataLength < memoryHeaderLength) {
            return formatted("memory write of %zu data bytes, shorter than its 12-byte header",
                             dataLength);
        }
        const std::size_t payload = dataLength - memoryHeaderLength;
        if (const std::uint16_t field = readUInt16LE(frame, 27); field != payload) {
            return formatted("memory write length field %u, but %zu payload bytes follow",
                             unsigned{field}, payload);
        }
        return std::nullopt;
    }
    const auto expected = fixedDataLength(command);
    if (!expected) {
        return formatted("unknown command 0x%04X", unsigned{command});
    }
    if (dataLength != *expected) {
        return formatted("command 0x%04X with %zu data bytes, expected %zu", unsigned{command},
                         dataLength, *expected);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> requestFault(const Bytes& frame) {
    if (auto fault = headerFault(frame)) {
        return fault;
    }
    if (frame[3] == connectionOpcode) {
        // A connection request is the header alone, so any further byte is a fault.
        if (frame.size() != NorixSerialReader::frameHeaderLength) {
            return formatted("connection request with %zu payload bytes",
                             frame.size() - NorixSerialReader::frameHeaderLength);
        }
        return std::nullopt;
    }
    if (auto fault = packetFault(frame)) {
        return fault;
    }
    // The packet layout is checked first, so the command and length read at offsets 13 and 15 are
    // known to be present.
    return commandFault(frame);
}

}  // namespace ferrolink::sim
