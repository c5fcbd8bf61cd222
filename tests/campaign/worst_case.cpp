#include "tests/campaign/worst_case.hpp"

#include "link/read_ranges.hpp"
#include "link/wire_time.hpp"

namespace ferrolink::campaign {

namespace {

constexpr double poll = 0.25;
/// Opening, the 2 × 100 ms DTR/RTS pulse, and a stalled write's limit (the port's write may
/// stall once before the operation gives up).
constexpr double opening = 0.2 + 2.0;
/// Three attempts of 2 s, the repeated pulse of 2 × 150 ms before the second and third.
constexpr double connection = 3 * (2.0 + poll) + 2 * 0.3;
/// A generous frame: the longest request or reply on the wire (a 200-byte block and its header).
constexpr std::size_t frameBytes = 260;

Duration wire(std::size_t exchanges) {
    return wireTime(exchanges * 2 * frameBytes);
}

}  // namespace

Duration worstCaseRead(RadioModel model) {
    const auto blocks = static_cast<double>(NorixSerialReader::readAddresses(model).size());
    const double preamble = model == RadioModel::zp5ki ? 0.35 + poll : 0.0;
    const double identity = 3 * (1.2 + poll);
    const double perBlock = 3 * ((1.0 + poll) + (1.2 + poll));
    const double closing = 0.4 + poll;
    const double total = opening + connection + preamble + identity + blocks * perBlock + closing;
    return seconds(total) + wire(static_cast<std::size_t>(blocks) * 6 + 20);
}

Duration worstCaseWrite(RadioModel model) {
    const double preamble = model == RadioModel::zp5ki ? 0.5 + poll : 0.0;
    const double handshakes = 9 * 1.5;
    const double blocks = 630 * 1.5;
    const double closing = 0.5 + poll;
    const double total = opening + connection + preamble + handshakes + blocks + closing;
    return seconds(total) + wire(630 + 20);
}

Duration worstCaseRefresh() {
    return seconds(opening);
}

}  // namespace ferrolink::campaign
