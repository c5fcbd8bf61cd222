#include "link/read_ranges.hpp"

#include "formats/rcd_document.hpp"

namespace ferrolink::NorixSerialReader {

std::vector<std::uint32_t> zp5kReadAddresses() {
    std::vector<std::uint32_t> addresses;
    addresses.reserve(radioImageSize / readBlockSize);
    for (std::uint32_t address = 0; address < radioImageSize; address += readBlockSize) {
        addresses.push_back(address);
    }
    return addresses;
}

std::vector<std::uint32_t> kiReadAddresses() {
    std::vector<std::uint32_t> addresses;
    for (const ReadRange& range : readRanges) {
        for (std::uint32_t address = range.first; address <= range.last; address += readBlockSize) {
            addresses.push_back(address);
        }
    }
    return addresses;
}

std::vector<std::uint32_t> readAddresses(RadioModel model) {
    return model == RadioModel::zp5ki ? kiReadAddresses() : zp5kReadAddresses();
}

std::vector<std::string> unreadRangesFilledWithFF(RadioModel model) {
    std::vector<std::string> gaps;
    if (model != RadioModel::zp5ki) {
        return gaps;
    }
    for (std::size_t i = 0; i + 1 < readRanges.size(); ++i) {
        const std::uint32_t first = readRanges[i].last + readBlockSize;
        const std::uint32_t last = readRanges[i + 1].first - 1;
        gaps.push_back(std::to_string(first) + "-" + std::to_string(last));
    }
    return gaps;
}

}  // namespace ferrolink::NorixSerialReader
