#include "link/nrnp_stream.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"
#include "link/wire_time.hpp"

namespace ferrolink {

namespace {

constexpr std::uint8_t startMarker = 0x7E;
constexpr std::size_t lengthOffset = 9;
constexpr std::size_t readChunk = 4096;
constexpr Duration pollSlice = std::chrono::milliseconds(1);
/// How much earlier than the last byte of a frame can arrive a paced sleep ends: more than the
/// usual oversleep of a timer, so the frame is taken by poll when it completes.
constexpr Duration wakeMargin = std::chrono::microseconds(250);

bool isTransient(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

bool checksumHolds(Bytes& frame) {
    const std::uint16_t stored = static_cast<std::uint16_t>(frame[10] | (frame[11] << 8));
    const std::uint8_t low = frame[10];
    const std::uint8_t high = frame[11];
    frame[10] = 0;
    frame[11] = 0;
    const bool holds = NorixSerialReader::internetChecksum(frame) == stored;
    frame[10] = low;
    frame[11] = high;
    return holds;
}

}  // namespace

void NRNPStream::write(const Bytes& frame) {
    std::size_t written = 0;
    Duration lastProgress = clock_.now();
    while (written < frame.size()) {
        const IoResult result = port_.write(frame.data() + written, frame.size() - written);
        if (result.count > 0) {
            written += static_cast<std::size_t>(result.count);
            lastProgress = clock_.now();
            continue;
        }
        if (result.count < 0 && isTransient(result.error)) {
            if (clock_.now() - lastProgress >= stalledWriteLimit) {
                throw NorixSerialError::configureFailed(std::strerror(result.error));
            }
            clock_.sleep(pollSlice);
            continue;
        }
        // A write that returns 0 carries no errno of its own; report it as an I/O error.
        throw NorixSerialError::configureFailed(
            std::strerror(result.error != 0 ? result.error : EIO));
    }
}

std::optional<Bytes> NRNPStream::nextFrame(double timeoutSeconds) {
    return nextFrame(seconds(timeoutSeconds));
}

std::optional<Bytes> NRNPStream::nextFrame(Duration timeout) {
    const Duration deadline = clock_.now() + timeout;
    if (deadline <= clock_.now()) {
        return std::nullopt;
    }
    bool lastReadGaveBytes = false;
    while (true) {
        std::size_t missing = 0;
        if (auto frame = takeFrame(missing)) {
            return frame;
        }
        if (lastReadGaveBytes && missing > 0) {
            // A frame has begun arriving and cannot be whole before its remaining bytes have
            // crossed the wire. Sleep through most of that instead of waking for every byte, and
            // leave the last moment to the poll below, which wakes as soon as they are in.
            const Duration untilWhole = wireTime(missing);
            if (untilWhole > wakeMargin) {
                clock_.sleep(std::min(deadline - clock_.now(), untilWhole - wakeMargin));
            }
        }
        const IoResult result = readIntoBuffer();
        lastReadGaveBytes = result.count > 0;
        if (result.count < 0 && !isTransient(result.error)) {
            throw NorixSerialError::configureFailed(std::strerror(result.error));
        }
        if (!lastReadGaveBytes) {
            // Nothing arrived: wait for input, waking the moment it comes, but never past the
            // deadline. One wait covers the whole silence instead of one wake-up a millisecond.
            const Duration left = deadline - clock_.now();
            if (left > Duration::zero()) {
                port_.waitForInput(left);
            }
        }
        if (clock_.now() >= deadline) {
            // A paced sleep can end at the deadline with the rest of a frame already in: the read
            // after it takes those bytes, and the frame they complete was received in time.
            return lastReadGaveBytes ? takeFrame(missing) : std::nullopt;
        }
    }
}

IoResult NRNPStream::readIntoBuffer() {
    // Reclaim consumed bytes before the buffer grows.
    if (head_ > 0 && (head_ == buffer_.size() || head_ >= readChunk)) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    const std::size_t used = buffer_.size();
    buffer_.resize(used + readChunk);
    const IoResult result = port_.read(buffer_.data() + used, readChunk);
    buffer_.resize(used + static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.count, 0)));
    return result;
}

std::optional<Bytes> NRNPStream::takeFrame(std::size_t& missing) {
    missing = 0;
    while (true) {
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(head_);
        const auto marker = std::find(begin, buffer_.end(), startMarker);
        if (marker == buffer_.end()) {
            // No frame start yet: the bytes stay until one arrives.
            return std::nullopt;
        }
        head_ = static_cast<std::size_t>(marker - buffer_.begin());
        const std::size_t available = buffer_.size() - head_;
        if (available <= lengthOffset) {
            return std::nullopt;
        }
        const std::size_t length = buffer_[head_ + lengthOffset];
        if (length < NorixSerialReader::frameHeaderLength) {
            ++head_;  // a stray marker: try the next one
            continue;
        }
        if (available < length) {
            missing = length - available;
            return std::nullopt;
        }
        Bytes frame(buffer_.begin() + static_cast<std::ptrdiff_t>(head_),
                    buffer_.begin() + static_cast<std::ptrdiff_t>(head_ + length));
        head_ += length;
        if (head_ == buffer_.size()) {
            buffer_.clear();
            head_ = 0;
        }
        if (checksumHolds(frame)) {
            return frame;
        }
    }
}

}  // namespace ferrolink
