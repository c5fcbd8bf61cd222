#pragma once

#include <chrono>
#include <cstddef>

#include "link/clock.hpp"

namespace ferrolink::sim {

/// 115200 baud, 8 data bits, no parity, 2 stop bits: 11 bits on the wire per byte.
inline constexpr long wireBaud = 115200;
inline constexpr long wireBitsPerByte = 11;

/// The time `count` bytes take on the wire.
constexpr Duration wireTime(std::size_t count) {
    return Duration(static_cast<Duration::rep>(count) * wireBitsPerByte * 1'000'000'000 / wireBaud);
}

/// How the simulated cable moves bytes.
struct WireTiming {
    /// Time per byte in both directions; zero for an instant wire.
    Duration byteTime = wireTime(1);
    /// How long the radio takes from the last byte of a request to the first byte of its reply.
    Duration turnaround = std::chrono::microseconds(500);

    /// Bytes arrive the moment they are written; the radio answers at once.
    static WireTiming instant() { return {Duration::zero(), Duration::zero()}; }
};

}  // namespace ferrolink::sim
