#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/radio_profile.hpp"

namespace ferrolink::NorixSerialReader {

using ferrolink::readBlockSize;
using ferrolink::ReadRange;

/// 0, 200, ... 129,800: the 650 blocks of a ZP5K, covering the whole image.
std::vector<std::uint32_t> zp5kReadAddresses();
/// The 610 block starts of the ZP5Ki's five read ranges, in order.
std::vector<std::uint32_t> kiReadAddresses();
/// The read plan of `model`: the block starts of its profile's read ranges, in order.
std::vector<std::uint32_t> readAddresses(RadioModel model);

/// The byte ranges a read of `model` leaves at 0xFF (the gaps between its read ranges), as
/// "first-last" texts (inclusive); none for a ZP5K.
std::vector<std::string> unreadRangesFilledWithFF(RadioModel model);

}  // namespace ferrolink::NorixSerialReader
