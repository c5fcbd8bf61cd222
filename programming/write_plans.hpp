#pragma once

#include <cstdint>
#include <vector>

#include "model/radio_profile.hpp"

namespace ferrolink::NorixSerialReader {

/// One memory write: `length` bytes of the target starting at `address`.
struct WriteBlock {
    std::uint32_t address = 0;
    std::uint16_t length = 0;

    bool operator==(const WriteBlock&) const = default;
};

/// The 630 writes of a ZP5Ki: the timestamp (148, 6), then 200-byte blocks from 694 up to 126377.
std::vector<WriteBlock> kiWriteAddressPlan();
/// The 630 writes of a ZP5K: the timestamp (148, 6), then 200-byte blocks from 694 up to 126395.
std::vector<WriteBlock> zp5kWriteAddressPlan();
/// The plan of `model`: the timestamp (148, 6), then the blocks of its profile's write span.
std::vector<WriteBlock> writeAddressPlan(RadioModel model);

}  // namespace ferrolink::NorixSerialReader
