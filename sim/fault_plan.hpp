#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "link/clock.hpp"

namespace ferrolink::sim {

/// The pseudo-command under which the radio logs and matches the connection request, which
/// carries no NRCP packet.
inline constexpr std::uint16_t connectionRequest = 0x0000;

/// Selects requests the radio receives. Unset fields match anything. Matching requests are
/// counted from 1 (per fault, over the life of the radio); the selection is the matches numbered
/// `first` up to `first + count - 1`, or all from `first` on when `count` is 0.
///
///     RequestMatch{}.command(0x01C7).at(85000)          every read of address 85000
///     RequestMatch{}.command(0x01C5).mode(4).nth(2)     the second mode-4 identity request
///     RequestMatch{}.command(0x01C8).from(5).times(2)   the fifth and sixth block write
struct RequestMatch {
    std::optional<std::uint16_t> commandValue;
    std::optional<std::uint8_t> modeValue;
    std::optional<std::uint32_t> addressValue;
    int first = 1;
    int count = 0;

    RequestMatch& command(std::uint16_t value) {
        commandValue = value;
        return *this;
    }
    /// The mode byte of an identity request.
    RequestMatch& mode(std::uint8_t value) {
        modeValue = value;
        return *this;
    }
    /// The address of a memory read or write.
    RequestMatch& at(std::uint32_t value) {
        addressValue = value;
        return *this;
    }
    RequestMatch& nth(int number) {
        first = number;
        count = 1;
        return *this;
    }
    RequestMatch& from(int number) {
        first = number;
        return *this;
    }
    RequestMatch& times(int number) {
        count = number;
        return *this;
    }
};

/// One misbehaviour of the radio in answering the requests `when` selects.
struct ReplyFault {
    enum class Kind {
        /// No reply at all.
        silence,
        /// The byte at `offset` of the reply is inverted; the frame fails its checksum.
        corruptByte,
        /// The byte at `offset` of the reply becomes `value`; the checksum is made to match, so
        /// the frame arrives whole (a malformed acknowledgement: result byte 17-20 non-zero,
        /// byte 21 = 0, ...).
        setByte,
        /// One extra data byte: a 33-byte acknowledgement, with a valid checksum.
        extraByte,
        /// `bytes` arrive before the reply.
        garbageBefore,
        /// A whole valid frame `bytes` arrives before the reply (e.g. a late C5 81 while an
        /// acknowledgement is awaited).
        extraFrameBefore,
        /// The reply is cut after `offset` bytes and the rest follows after `pause`.
        split,
        /// The reply of a memory read or write names address `value` instead of the requested one.
        wrongAddress,
        /// A memory read reply carries `value` payload bytes instead of the requested length
        /// (fewer: a short reply; more: bytes past the end of memory read as 0xFF).
        payloadLength,
    };

    Kind kind = Kind::silence;
    RequestMatch when;
    std::size_t offset = 0;
    std::uint32_t value = 0;
    Bytes bytes;
    Duration pause{};

    static ReplyFault silence(RequestMatch when) { return make(Kind::silence, when); }
    static ReplyFault corruptByte(RequestMatch when, std::size_t offset) {
        auto fault = make(Kind::corruptByte, when);
        fault.offset = offset;
        return fault;
    }
    static ReplyFault setByte(RequestMatch when, std::size_t offset, std::uint8_t value) {
        auto fault = make(Kind::setByte, when);
        fault.offset = offset;
        fault.value = value;
        return fault;
    }
    /// An acknowledgement whose byte 21 is 0x00.
    static ReplyFault ackFlagCleared(RequestMatch when) { return setByte(when, 21, 0x00); }
    /// An acknowledgement whose result byte `offset` (17-20) is non-zero.
    static ReplyFault ackResultNonZero(RequestMatch when, std::size_t offset = 17) {
        return setByte(when, offset, 0x01);
    }
    static ReplyFault ackLength33(RequestMatch when) { return make(Kind::extraByte, when); }
    static ReplyFault garbageBefore(RequestMatch when, Bytes garbage) {
        auto fault = make(Kind::garbageBefore, when);
        fault.bytes = std::move(garbage);
        return fault;
    }
    static ReplyFault extraFrameBefore(RequestMatch when, Bytes frame) {
        auto fault = make(Kind::extraFrameBefore, when);
        fault.bytes = std::move(frame);
        return fault;
    }
    static ReplyFault split(RequestMatch when, std::size_t offset, Duration pause) {
        auto fault = make(Kind::split, when);
        fault.offset = offset;
        fault.pause = pause;
        return fault;
    }
    static ReplyFault wrongAddress(RequestMatch when, std::uint32_t address) {
        auto fault = make(Kind::wrongAddress, when);
        fault.value = address;
        return fault;
    }
    static ReplyFault payloadLength(RequestMatch when, std::uint32_t length) {
        auto fault = make(Kind::payloadLength, when);
        fault.value = length;
        return fault;
    }

private:
    static ReplyFault make(Kind kind, RequestMatch when) {
        ReplyFault fault;
        fault.kind = kind;
        fault.when = when;
        return fault;
    }
};

/// Faults of the cable and port rather than the radio. Errors are errno values; 0 means none.
struct PortFaults {
    /// Opening the device fails with this error.
    int openError = 0;
    /// applyLineSettings() fails with this error.
    int lineSettingsError = 0;
    /// setModemLines() fails with this error (a device that refuses the modem-control calls).
    int modemLinesError = 0;
    /// Every write answers EAGAIN and takes no byte.
    bool writeStalls = false;
};

/// Everything that can go wrong with a simulated radio. Empty by default: a healthy radio.
struct FaultPlan {
    std::vector<ReplyFault> replies;
    /// The radio loses power right after acknowledging this many stored block writes (counted
    /// from 1 over the life of the radio): silent until the next power cycle.
    std::optional<int> powerLossAfterBlock;
    /// At the first request this selects, the cable is pulled: that request is not answered and
    /// every port read fails with EIO until SimulatedRadio::plugCableIn(). The fault then is
    /// spent.
    std::optional<RequestMatch> cablePulledAt;
    /// Memory byte ranges [first, last) whose writes are acknowledged but not stored.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> nonStickyRanges;
    /// The wake request does not end the cold start: address 0 keeps reading as all 0xFF.
    bool staysCold = false;
    /// After the next power cycle a different radio answers: the identity reply becomes this
    /// frame (see identityFrame in sim/radio_frames.hpp).
    std::optional<Bytes> identityAfterPowerCycle;
    PortFaults port;
};

}  // namespace ferrolink::sim
