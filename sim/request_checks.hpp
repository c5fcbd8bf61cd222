#pragma once

#include <optional>
#include <string>

#include "formats/byte_buffer.hpp"

namespace ferrolink::sim {

/// Bytes the radio refused to answer because they break the frame or packet layout, with the
/// reason, e.g. "NRCP checksum 0x12, expected 0x13".
struct Violation {
    std::string reason;
    Bytes bytes;

    bool operator==(const Violation&) const = default;
};

/// What the radio finds wrong with one whole frame it received (cut by its length byte, which is
/// at least 12), or nothing for a well-formed request. A radio checks, in this order:
/// - the Internet checksum at offsets 10-11;
/// - the length high byte at offset 8 is 0x00;
/// - the opcode at offset 3: 0xFE for the connection request, 0x00 for a data frame;
/// - the connection request is the fixed 12-byte frame: version 0x00, block 0x00, source 0x20,
///   destination 0x10, packet number 0x0000, no payload;
/// - a data frame has version 0x01, block 0x00, source 0x20, destination 0x10, packet number
///   0x0001 and carries an NRCP packet: at least 7 bytes, start byte 0x02, end byte 0x03 as the
///   frame's last byte, a data length field equal to the data bytes present and the NRCP checksum
///   before the end byte;
/// - the command is one the radio knows, with the data length that command takes: the preamble
///   and the closing request 1, identity requests 17, capability requests 6, memory reads 12,
///   memory writes 12 plus the payload length named in their length field.
std::optional<std::string> requestFault(const Bytes& frame);

}  // namespace ferrolink::sim
