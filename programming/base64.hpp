#pragma once

#include <optional>
#include <string_view>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Strict Base64 (standard alphabet, '=' padding to a multiple of four characters): nothing for a
/// text with a line break or any other character outside the alphabet.
std::optional<Bytes> decodeBase64(std::string_view text);

}  // namespace ferrolink
