#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// A run of differing bytes of two images: its first and last offset, both included.
struct ByteRun {
    std::size_t first = 0;
    std::size_t last = 0;

    bool operator==(const ByteRun&) const = default;
};

/// The runs of bytes in which `actual` differs from `expected`, lowest address first, over the
/// bytes the model's write plan sends and a read returns; a run never crosses a write block.
/// Stops at `limit` runs. Both images must be 130,000 bytes long; otherwise there are none.
std::vector<ByteRun> configurationDifferences(const Bytes& expected, const Bytes& actual,
                                              RadioModel model, std::size_t limit);

/// The written configuration bytes of `actual` (the power-cycle read-back) that differ from
/// `expected` (the target that was written): "Configuration mismatch at 0x%05X-0x%05X" per run of
/// differing bytes, lowest address first. Only bytes that the model's write plan sends and that
/// the read returns are compared, and a run never crosses a write block. Stops at `limit`
/// messages. Images other than 130,000 bytes give one message saying so.
std::vector<std::string> configurationVerificationIssues(const Bytes& expected, const Bytes& actual,
                                                         RadioModel model, std::size_t limit);

}  // namespace ferrolink::NorixSerialReader
