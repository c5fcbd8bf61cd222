/*
 * Turns a model's profile read ranges into its read plan, the start address of every block in
 * order, and into "first-last" texts for the gaps a read leaves untouched; the ZP5K and ZP5Ki
 * helpers pass their profile's model through.
 */
#include "link/read_ranges.hpp"

namespace ferrolink::NorixSerialReader {

std::vector<std::uint32_t> zp5kReadAddresses() {
    return readAddresses(zp5kProfile.model);
}

std::vector<std::uint32_t> kiReadAddresses() {
    return readAddresses(zp5kiProfile.model);
}

std::vector<std::uint32_t> readAddresses(RadioModel model) {
    const auto ranges = radioProfile(model).readRanges;
    // Counted first so the address vector allocates once.
    std::size_t count = 0;
    for (const ReadRange& range : ranges) {
        count += range.blockCount();
    }
    std::vector<std::uint32_t> addresses;
    addresses.reserve(count);
    for (const ReadRange& range : ranges) {
        // Steps one block at a time while the start is at or below range.last, so a range with
        // last 129,800 yields 0, 200, ... 129,800.
        for (std::uint32_t address = range.first; address <= range.last; address += readBlockSize) {
            addresses.push_back(address);
        }
    }
    return addresses;
}

std::vector<std::string> unreadRangesFilledWithFF(RadioModel model) {
    const auto ranges = radioProfile(model).readRanges;
    std::vector<std::string> gaps;
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
        // A range's last is its final block start, so the gap opens one block after it and closes
        // just before the next range's first.
        const std::uint32_t first = ranges[i].last + readBlockSize;
        const std::uint32_t last = ranges[i + 1].first - 1;
        gaps.push_back(std::to_string(first) + "-" + std::to_string(last));
    }
    return gaps;
}

}  // namespace ferrolink::NorixSerialReader
