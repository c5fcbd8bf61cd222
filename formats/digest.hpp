#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// SHA-256 of `data` as 64 lower-case hexadecimal digits.
std::string sha256Hex(const Bytes& data);

/// Whether `text` is a SHA-256 as sha256Hex writes it: 64 lower-case hexadecimal digits.
bool isSha256Hex(std::string_view text);

/// `count` bytes as lower-case hexadecimal digits, two a byte.
std::string lowerHex(const unsigned char* bytes, std::size_t count);

}  // namespace ferrolink
