#pragma once

#include <optional>
#include <string>

#include "formats/byte_buffer.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// The display text of an identity reply: the frame split at zero bytes, pieces of at least five
/// bytes made only of letters, digits, '.', '-' and '_' kept in order (a piece with a byte above
/// 0x7F becomes an empty entry), joined by " · ". Programming compares this text with the read's,
/// so both sides go through this one function.
std::string printableIdentity(const Bytes& frame);

/// The bytes of an identity reply that name the radio: the data of its command packet (frame
/// bytes 17 on, as many as the packet's length field gives and the frame holds), without the
/// frame header (packet number, checksum) or the packet's checksum and end byte.
Bytes identityReplyData(const Bytes& frame);

/// The SHA-256 of identityReplyData(frame) as 64 lower-case hexadecimal digits: what every record
/// file stores beside the printable identity, so that radios whose printable identities are equal
/// are still told apart (see sameRadio).
std::string identityDigest(const Bytes& frame);

/// The model named by an identity reply: the first profile one of whose identity markers the
/// reply holds. A Ki when it holds "ZP5Ki" in UTF-16LE, "N0000i" or "N0200i"; otherwise a ZP5K
/// when it holds "ZP5K"; otherwise nothing.
std::optional<RadioModel> detectedModel(const Bytes& frame);

}  // namespace ferrolink::NorixSerialReader
