#include "programming/write_plans.hpp"

#include <algorithm>

namespace ferrolink::NorixSerialReader {

namespace {

constexpr std::uint32_t timestampOffset = 148;
constexpr std::uint16_t timestampLength = 6;
constexpr std::uint32_t firstBlockAddress = 694;
constexpr std::uint32_t blockLength = 200;

std::vector<WriteBlock> planEndingAt(std::uint32_t endAddress) {
    std::vector<WriteBlock> plan{{timestampOffset, timestampLength}};
    plan.reserve(1 + (endAddress - firstBlockAddress + blockLength - 1) / blockLength);
    for (std::uint32_t address = firstBlockAddress; address < endAddress; address += blockLength) {
        plan.push_back(
            {address, static_cast<std::uint16_t>(std::min(blockLength, endAddress - address))});
    }
    return plan;
}

}  // namespace

std::vector<WriteBlock> kiWriteAddressPlan() {
    return planEndingAt(126'377);
}

std::vector<WriteBlock> zp5kWriteAddressPlan() {
    return planEndingAt(126'395);
}

std::vector<WriteBlock> writeAddressPlan(RadioModel model) {
    return model == RadioModel::zp5ki ? kiWriteAddressPlan() : zp5kWriteAddressPlan();
}

}  // namespace ferrolink::NorixSerialReader
