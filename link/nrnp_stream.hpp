#pragma once

#include <optional>

#include "formats/byte_buffer.hpp"
#include "link/clock.hpp"
#include "link/serial_port.hpp"

namespace ferrolink {

/// Checksummed NRNP frames over one open port, for the length of one radio operation. The
/// stream neither owns nor closes the port; bytes received beyond a returned frame stay buffered
/// for the next call, so replies that arrive together are returned one per call.
class NRNPStream {
public:
    NRNPStream(SerialPort& port, Clock& clock) : port_(port), clock_(clock) {}

    /// Writes every byte of `frame`. A port that accepts nothing (EAGAIN/EINTR) is retried every
    /// millisecond for up to 2 s without progress. Throws NorixSerialError::configureFailed with
    /// the platform's text when the write fails or stays stuck.
    void write(const Bytes& frame);

    /// The next frame whose checksum holds, exactly as received, or nothing when `timeout` passes
    /// without one (at once for a timeout of 0 or less). Garbage, frames with a length byte below
    /// 12 and frames with a bad checksum are dropped. Throws NorixSerialError::configureFailed
    /// on a port read error.
    ///
    /// The port is asked to wake the stream when a frame is whole: for the rest of a begun frame
    /// once its header has given its length, for a header otherwise, or for `expectedLength`
    /// bytes when the caller knows the length of the frame it waits for (a memory read's reply,
    /// a write's acknowledgement). A shorter frame is then taken when the call's time is up.
    std::optional<Bytes> nextFrame(double timeoutSeconds, std::size_t expectedLength = 0);
    std::optional<Bytes> nextFrame(Duration timeout, std::size_t expectedLength = 0);

    SerialPort& port() { return port_; }
    Clock& clock() { return clock_; }

    /// Bytes received and not yet returned as frames.
    std::size_t bufferedBytes() const { return buffer_.size() - head_; }

    /// Longest time a write may make no progress before it fails.
    static constexpr Duration stalledWriteLimit = std::chrono::seconds(2);

private:
    /// Takes the next valid frame out of the buffer, or nothing. When a frame has begun but is
    /// incomplete, `missing` receives the least number of bytes it still lacks (0 when no frame
    /// has begun).
    std::optional<Bytes> takeFrame(std::size_t& missing);
    /// One non-blocking read of up to 4096 bytes appended to the buffer.
    IoResult readIntoBuffer();

    SerialPort& port_;
    Clock& clock_;
    Bytes buffer_;
    std::size_t head_ = 0;  // bytes before head_ are consumed
};

}  // namespace ferrolink
