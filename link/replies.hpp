#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "formats/byte_buffer.hpp"

namespace ferrolink::NorixSerialReader {

/// The memory contents carried by a read reply for `address`: a frame of at least 32 bytes with
/// C7 81 at bytes 13-14, the address at 24-27, a non-zero length m at 28-29 and at least m + 32
/// bytes in all. The payload is frame bytes 30 ..< 30 + m. Nothing for any other frame.
std::optional<std::span<const std::uint8_t>> readReplyPayload(const Bytes& frame,
                                                              std::uint32_t address);

/// Length of a memory write acknowledgement: the read reply's layout without payload.
inline constexpr std::size_t writeAcknowledgementLength = 32;

/// Length of a memory read reply carrying `payloadLength` bytes: the acknowledgement's layout with
/// the payload between byte 30 and the NRCP checksum.
constexpr std::size_t readReplyLength(std::size_t payloadLength) {
    return writeAcknowledgementLength + payloadLength;
}

/// True only for a well-formed acknowledgement of writing `payloadLength` bytes at `address`:
/// exactly 32 bytes, C8 81 at 13-14, bytes 17-20 all 0x00, byte 21 = 0x01, the address at 24-27
/// and the length at 28-29. Bytes 22-23 are not examined.
bool isValidWriteAcknowledgement(const Bytes& frame, std::uint32_t address,
                                 std::size_t payloadLength);

}  // namespace ferrolink::NorixSerialReader
