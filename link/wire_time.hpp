#pragma once

#include <cstddef>

#include "link/clock.hpp"

namespace ferrolink {

/// The programming cable runs at 115200 baud, 8 data bits, no parity, 2 stop bits: 11 bits on
/// the wire per byte.
inline constexpr long wireBaud = 115200;
inline constexpr long wireBitsPerByte = 11;

/// The time `count` bytes take on the wire.
constexpr Duration wireTime(std::size_t count) {
    return Duration(static_cast<Duration::rep>(count) * wireBitsPerByte * 1'000'000'000 / wireBaud);
}

}  // namespace ferrolink
