#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "model/radio_model.hpp"

namespace ferrolink::NorixSerialReader {

/// The written configuration bytes of `actual` (the power-cycle read-back) that differ from
/// `expected` (the target that was written): "Configuration mismatch at 0x%05X-0x%05X" per run of
/// differing bytes, lowest address first. Only bytes that the model's write plan sends and that
/// the read returns are compared, and a run never crosses a write block. Stops at `limit`
/// messages. Images other than 130,000 bytes give one message saying so.
std::vector<std::string> configurationVerificationIssues(const Bytes& expected, const Bytes& actual,
                                                         RadioModel model, std::size_t limit);

}  // namespace ferrolink::NorixSerialReader
