#pragma once

#include <cstddef>
#include <string>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// SHA-256 of `data` as 64 lower-case hexadecimal digits.
std::string sha256Hex(const Bytes& data);

/// `count` bytes as lower-case hexadecimal digits, two a byte.
std::string lowerHex(const unsigned char* bytes, std::size_t count);

}  // namespace ferrolink
