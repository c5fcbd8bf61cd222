#pragma once

#include <vector>

#include "formats/byte_buffer.hpp"
#include "model/channel.hpp"
#include "programming/pending_verification.hpp"

namespace ferrolink::NorixSerialReader {

/// Compares the power-cycle read-back `readBack` with the write `pending` describes, stopping at
/// the first check that fails: the channels (at most 8 messages), the written configuration
/// bytes (at most 8 messages), then the physical slot order when the write recorded one. Returns
/// the channels decoded from the read-back. Throws NorixSerialError::readBackMismatch with the
/// messages one per line, or RCDError when the read-back does not decode.
std::vector<Channel> verifyReadBack(const NorixPendingVerification& pending, const Bytes& readBack);

}  // namespace ferrolink::NorixSerialReader
