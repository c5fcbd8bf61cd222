#include "link/nrnp_stream.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/frames.hpp"
#include "link/norix_serial_error.hpp"

namespace ferrolink {

namespace {

constexpr std::uint8_t startMarker = 0x7E;
constexpr std::size_t lengthOffset = 9;
constexpr std::size_t readChunk = 4096;
constexpr Duration pollSlice = std::chrono::milliseconds(1);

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

std::optional<Bytes> NRNPStream::nextFrame(double timeoutSeconds, std::size_t expectedLength) {
    return nextFrame(seconds(timeoutSeconds), expectedLength);
}

std::optional<Bytes> NRNPStream::nextFrame(Duration timeout, std::size_t expectedLength) {
    const Duration deadline = clock_.now() + timeout;
    if (deadline <= clock_.now()) {
        return std::nullopt;
    }
    // Bytes the port reported ready that the reads have not handed over yet.
    std::size_t owed = 0;
    while (true) {
        std::size_t missing = 0;
        if (auto frame = takeFrame(missing)) {
            return frame;
        }
        if (clock_.now() >= deadline) {
            // A read at the deadline can complete a frame: takeFrame above has returned it.
            return std::nullopt;
        }
        if (owed == 0) {
            // Wake when the frame can be whole, never past the deadline. Before a frame has
            // begun, bytes already buffered (garbage without a frame start) are no part of it.
            std::size_t count = missing;
            if (count == 0) {
                count = expectedLength > 0 ? expectedLength : NorixSerialReader::frameHeaderLength;
            }
            owed = port_.waitForInput(deadline - clock_.now(), count) ? count : 0;
        }
        const IoResult result = readIntoBuffer();
        if (result.count < 0 && !isTransient(result.error)) {
            throw NorixSerialError::configureFailed(std::strerror(result.error));
        }
        // A read may hand over fewer bytes than the port reported: read again without waiting.
        const auto taken = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.count, 0));
        owed = taken > 0 && taken < owed ? owed - taken : 0;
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
            // The length is not in yet; no frame is shorter than its header.
            missing = NorixSerialReader::frameHeaderLength - available;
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
