#pragma once

#include "formats/byte_buffer.hpp"

namespace ferrolink {

/// Offset of the ASCII marker "RCDB" in a radio image.
inline constexpr std::size_t imageMarkerOffset = 2;

/// True when `image` holds "RCDB" at exactly offsets 2-5, where every radio image has it.
inline bool holdsImageMarker(const Bytes& image) {
    return image.size() >= imageMarkerOffset + 4 && image[2] == 'R' && image[3] == 'C' &&
           image[4] == 'D' && image[5] == 'B';
}

}  // namespace ferrolink
