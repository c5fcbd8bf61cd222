/*
 * Packs and unpacks little-endian 16- and 32-bit integers in a byte vector and writes fixed-width,
 * zero-padded text fields. The append functions grow the buffer, while the read and write
 * functions index existing bytes at an offset without bounds checks, so the caller sizes the image
 * first.
 */
#include "formats/byte_buffer.hpp"

#include <algorithm>

namespace ferrolink {

void appendUInt16LE(Bytes& buffer, std::uint16_t value) {
    buffer.push_back(static_cast<std::uint8_t>(value & 0xFF));
    buffer.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendUInt32LE(Bytes& buffer, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        buffer.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// Low byte first: bytes 0x34 then 0x12 at offset read as 0x1234.
std::uint16_t readUInt16LE(const Bytes& buffer, std::size_t offset) {
    return static_cast<std::uint16_t>(buffer[offset] | (buffer[offset + 1] << 8));
}

std::uint32_t readUInt32LE(const Bytes& buffer, std::size_t offset) {
    return static_cast<std::uint32_t>(buffer[offset]) |
           static_cast<std::uint32_t>(buffer[offset + 1]) << 8 |
           static_cast<std::uint32_t>(buffer[offset + 2]) << 16 |
           static_cast<std::uint32_t>(buffer[offset + 3]) << 24;
}

void writeUInt16LE(Bytes& buffer, std::uint16_t value, std::size_t offset) {
    buffer[offset] = static_cast<std::uint8_t>(value & 0xFF);
    buffer[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void writeUInt32LE(Bytes& buffer, std::uint32_t value, std::size_t offset) {
    for (std::size_t i = 0; i < 4; ++i) {
        buffer[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

namespace {

/// Byte length of the first `count` UTF-8 characters of `text` (or all of it).
std::size_t prefixOfCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    // Each pass steps over one lead byte and then every following continuation byte (10xxxxxx), so
    // a count of 0 gives 0 and a text with fewer characters than count gives its full size.
    for (std::size_t seen = 0; i < text.size() && seen < count; ++seen) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            ++i;
        }
    }
    return i;
}

}  // namespace

void writeASCII(Bytes& buffer, std::string_view text, std::size_t width, std::size_t offset) {
    if (width == 0) {
        return;
    }
    // In bytes, the character prefix can be longer than the field when it holds multibyte
    // characters, so it is capped at width. For width 8 and "ABC" the length is 3, and five zero
    // bytes follow.
    const std::size_t length = std::min(prefixOfCharacters(text, width - 1), width);
    std::copy_n(text.begin(), length, buffer.begin() + static_cast<std::ptrdiff_t>(offset));
    std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(offset + length), width - length, 0);
}

}  // namespace ferrolink
