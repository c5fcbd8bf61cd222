/*
 * Polls the frame stream slice by slice until an accepted frame arrives or the window closes.
 */
#include "link/reply_wait.hpp"

#include <algorithm>

namespace ferrolink::NorixSerialReader {

std::optional<Bytes> awaitReply(NRNPStream& stream, const ReplyWait& wait,
                                const ReplyTest& accepts) {
    Clock& clock = stream.clock();
    const Duration deadline = clock.now() + seconds(wait.windowSeconds);
    const Duration slice = seconds(wait.sliceSeconds);
    while (clock.now() < deadline) {
        const Duration timeout =
            wait.clipSliceToDeadline ? std::min(slice, deadline - clock.now()) : slice;
        // An empty slice or a rejected frame just loops, so only the deadline ends a wait that
        // keeps receiving the wrong frames.
        if (auto frame = stream.nextFrame(timeout, wait.replyLength); frame && accepts(*frame)) {
            return frame;
        }
    }
    return std::nullopt;
}

}  // namespace ferrolink::NorixSerialReader
