#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "model/radio_model.hpp"

/// Frames as the radio sends them: NRNP data frames from the radio (source 0x10, destination
/// 0x20) carrying NRCP replies.
namespace ferrolink::sim::RadioFrames {

/// An NRNP data frame from the radio around `payload`, with a valid checksum.
Bytes radioFrame(const Bytes& payload);

/// The reply to `command`: command | 0x8000 with `data`, in a radio frame.
Bytes reply(std::uint16_t command, const Bytes& data);

/// An identity reply whose data is a result byte 00 followed by each field and a 00 byte.
Bytes identityFrame(const std::vector<Bytes>& fields);
/// The bytes of `text` as ASCII, and as UTF-16LE (each character followed by 00).
Bytes ascii(std::string_view text);
Bytes utf16(std::string_view text);

/// A realistic identity reply. A ZP5K names itself in ASCII ("ZP5K"); a ZP5Ki in UTF-16LE
/// ("ZP5Ki"). Both carry a firmware version and `serial`, so their printable identity is
/// non-empty and differs between radios of different serial numbers.
Bytes identityFrame(RadioModel model, std::string_view serial);
/// The serial number of the default radio of each model.
std::string_view defaultSerial(RadioModel model);

/// A memory read reply: result 00, the request prefix, address, length m, m payload bytes.
Bytes readReply(std::uint32_t address, const Bytes& payload);
/// A well-formed 32-byte write acknowledgement for `length` bytes at `address`.
Bytes writeAcknowledgement(std::uint32_t address, std::uint16_t length);

/// Recomputes the NRNP checksum of a frame after its bytes were changed.
void resealFrame(Bytes& frame);

/// The NRCP checksum over `count` bytes (a packet's command, length and data):
/// (0x32 - their sum) modulo 256.
std::uint8_t packetChecksum(const std::uint8_t* first, std::size_t count);
/// Recomputes both checksums of a frame that carries an NRCP packet after its bytes were
/// changed: the NRCP checksum before the end byte, then the NRNP checksum.
void resealPacket(Bytes& frame);

}  // namespace ferrolink::sim::RadioFrames
