#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/channel.hpp"

namespace ferrolink {

/// The fleet's channel standard: sixteen frequencies, each used by one digital slot (D1-D16) and
/// one analog slot (A1-A16), and 67.0 Hz CTCSS on every analog channel.
namespace CompanyStandard {

/// Frequencies in MHz of slot numbers 1 to 16 (index 0 is slot 1).
inline constexpr std::array<double, 16> frequenciesMHz{
    464.5000, 464.5500, 467.7625, 467.8125, 467.8500, 467.8750, 467.9000, 467.9250,
    461.0375, 461.0625, 461.0875, 461.1125, 461.1375, 461.1625, 461.1875, 461.2125,
};

inline constexpr std::string_view standardTone = "67.0 Hz";

/// `channels` with the standard frequencies of their slot numbers and, on channels whose mode is
/// analog, the standard tone on receive and transmit. A channel whose id is outside 1 to 32 has
/// no slot and is left unchanged.
std::vector<Channel> applying(const std::vector<Channel>& channels);

}  // namespace CompanyStandard

}  // namespace ferrolink
