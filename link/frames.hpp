#pragma once

#include <cstdint>

#include "formats/byte_buffer.hpp"

namespace ferrolink::NorixSerialReader {

/// Largest NRNP frame: the length byte counts the whole frame, 12-byte header included.
inline constexpr std::size_t maxFrameLength = 255;
inline constexpr std::size_t frameHeaderLength = 12;
inline constexpr std::size_t maxPayloadLength = maxFrameLength - frameHeaderLength;

/// RFC 1071 checksum over little-endian 16-bit words; an empty buffer gives 0xFFFF.
std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size);
inline std::uint16_t internetChecksum(const Bytes& data) {
    return internetChecksum(data.data(), data.size());
}

/// One complete NRNP data frame around `payload`. Throws std::length_error for a payload over
/// 243 bytes, which the one-byte length field cannot describe.
Bytes nrnp(const Bytes& payload);

/// An NRCP packet: 02, command LE, data length LE, data, checksum, 03.
Bytes nrcp(std::uint16_t command, const Bytes& data);

/// Connection request and the radio's acknowledgement: fixed frames without an NRCP packet.
const Bytes& connect();
const Bytes& connectReply();

/// Commands the program sends.
namespace Command {
inline constexpr std::uint16_t preamble = 0x0201;
inline constexpr std::uint16_t identity = 0x01C5;
inline constexpr std::uint16_t memoryRead = 0x01C7;
inline constexpr std::uint16_t memoryWrite = 0x01C8;
inline constexpr std::uint16_t closing = 0x01C6;
inline constexpr std::uint16_t capability = 0x01CE;
}  // namespace Command

/// The request prefix that precedes the address in memory reads and writes.
inline constexpr std::uint8_t memoryRequestPrefix[6] = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00};

Bytes identityRequest(std::uint8_t mode);
Bytes memoryRead(std::uint32_t address, std::uint16_t length);
Bytes memoryWrite(std::uint32_t address, const Bytes& payload);
Bytes preambleRequest();
Bytes capabilityRequest();
Bytes closingRequest();

/// The NRCP command carried by a frame (bytes 13-14, little-endian), if it is long enough.
bool carriesCommand(const Bytes& frame, std::uint16_t command);
/// True for a frame of at least 16 bytes answering `command` (bytes 13-14 = command | 0x8000).
bool isReplyTo(const Bytes& frame, std::uint16_t command);

}  // namespace ferrolink::NorixSerialReader
