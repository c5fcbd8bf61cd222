/*
 * Builds write plans: a fixed timestamp write first, then blocks of up to blockLength bytes
 * covering the profile's write span in address order.
 */
#include "programming/write_plans.hpp"

#include <algorithm>

namespace ferrolink::NorixSerialReader {

namespace {

constexpr std::uint32_t timestampOffset = 148;
constexpr std::uint16_t timestampLength = 6;
constexpr std::uint32_t blockLength = 200;

}  // namespace

std::vector<WriteBlock> kiWriteAddressPlan() {
    return writeAddressPlan(zp5kiProfile.model);
}

std::vector<WriteBlock> zp5kWriteAddressPlan() {
    return writeAddressPlan(zp5kProfile.model);
}

std::vector<WriteBlock> writeAddressPlan(RadioModel model) {
    const WriteSpan span = radioProfile(model).writeSpan;
    std::vector<WriteBlock> plan{{timestampOffset, timestampLength}};
    plan.reserve(1 + (span.end - span.first + blockLength - 1) / blockLength);
    for (std::uint32_t address = span.first; address < span.end; address += blockLength) {
        // The last block is cut to what remains: a span ending 50 bytes past a 200-byte boundary
        // ends with a 50-byte block.
        plan.push_back(
            {address, static_cast<std::uint16_t>(std::min(blockLength, span.end - address))});
    }
    return plan;
}

}  // namespace ferrolink::NorixSerialReader
