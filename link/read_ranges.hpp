#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// Every read block is 200 bytes.
inline constexpr std::uint32_t readBlockSize = 200;

/// A closed range of block start addresses, stepped by 200 from `first` to `last`.
struct ReadRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    std::size_t blockCount() const { return (last - first) / readBlockSize + 1; }
    bool operator==(const ReadRange&) const = default;
};

/// The five ranges a Ki can be read in, in reading order: 610 blocks. The four gaps between them
/// (85200-85599, 96000-98799, 109000-110399, 120800-124199) never answer and stay 0xFF.
inline constexpr std::array<ReadRange, 5> readRanges{{
    {0, 85'000},
    {85'600, 95'800},
    {98'800, 108'800},
    {110'400, 120'600},
    {124'200, 129'800},
}};

/// 0, 200, ... 129,800: the 650 blocks of a ZP5K, covering the whole image.
std::vector<std::uint32_t> zp5kReadAddresses();
/// The 610 block starts of `readRanges`, in order.
std::vector<std::uint32_t> kiReadAddresses();
/// The read plan of `model`.
std::vector<std::uint32_t> readAddresses(RadioModel model);

/// The byte ranges a read of `model` leaves at 0xFF, as "first-last" texts (inclusive); none for
/// a ZP5K.
std::vector<std::string> unreadRangesFilledWithFF(RadioModel model);

}  // namespace ferrolink::NorixSerialReader
