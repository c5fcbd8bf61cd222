#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ferrolink {

using Bytes = std::vector<std::uint8_t>;

/// Little-endian appends used by every request builder.
void appendUInt16LE(Bytes& buffer, std::uint16_t value);
void appendUInt32LE(Bytes& buffer, std::uint32_t value);

/// Little-endian accessors on an image; the caller guarantees that the bytes are present.
std::uint16_t readUInt16LE(const Bytes& buffer, std::size_t offset);
std::uint32_t readUInt32LE(const Bytes& buffer, std::size_t offset);
void writeUInt16LE(Bytes& buffer, std::uint16_t value, std::size_t offset);
void writeUInt32LE(Bytes& buffer, std::uint32_t value, std::size_t offset);

/// Stores the first width - 1 characters of `text` into the `width`-byte field at `offset` and
/// fills the rest with zero bytes; never writes past the field.
void writeASCII(Bytes& buffer, std::string_view text, std::size_t width, std::size_t offset);

}  // namespace ferrolink
