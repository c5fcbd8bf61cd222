#pragma once

#include <chrono>
#include <cstddef>

#include "link/clock.hpp"
#include "link/wire_time.hpp"

namespace ferrolink::sim {

using ferrolink::wireTime;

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
