#pragma once

#include <string>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// SHA-256 of `data` as 64 lower-case hexadecimal digits.
std::string sha256Hex(const Bytes& data);

}  // namespace ferrolink
