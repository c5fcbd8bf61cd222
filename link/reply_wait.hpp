#pragma once

#include <functional>
#include <optional>

#include "formats/byte_buffer.hpp"
#include "link/nrnp_stream.hpp"

namespace ferrolink::NorixSerialReader {

/// How long an exchange waits for its reply after the request was written.
struct ReplyWait {
    /// The deadline, counted from the moment the wait starts.
    double windowSeconds = 1.5;
    /// The timeout of each `nextFrame` call.
    double sliceSeconds = 0.25;
    /// When set, each call gets the smaller of the slice and the time left until the deadline,
    /// so the wait never runs past it. When clear the slice is fixed and the last call may end
    /// up to one slice after the deadline.
    bool clipSliceToDeadline = false;
    /// The length of the reply frame when the request fixes it (0 when it does not): the stream
    /// is then woken once the whole reply can be in, not first for its header.
    std::size_t replyLength = 0;

    bool operator==(const ReplyWait&) const = default;
};

/// Accepts the reply an exchange waits for.
using ReplyTest = std::function<bool(const Bytes& frame)>;

/// Reads frames until one passes `accepts` (returned) or the deadline passes (nothing). The
/// deadline is tested before each call; frames that fail the test are discarded. Port errors
/// propagate at once.
std::optional<Bytes> awaitReply(NRNPStream& stream, const ReplyWait& wait,
                                const ReplyTest& accepts);

}  // namespace ferrolink::NorixSerialReader
