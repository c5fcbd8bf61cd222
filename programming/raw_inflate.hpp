#pragma once

#include <cstddef>
#include <optional>

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Inflates a raw DEFLATE stream (no zlib or gzip wrapper). Nothing unless the stream is complete
/// and inflates to exactly `expectedSize` bytes.
std::optional<Bytes> inflateRaw(const Bytes& deflated, std::size_t expectedSize);

}  // namespace ferrolink
