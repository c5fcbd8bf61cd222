#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_buffer.hpp"
#include "link/clock.hpp"
#include "model/radio_model.hpp"
#include "sim/fault_plan.hpp"
#include "sim/request_checks.hpp"

namespace ferrolink::sim {

/// One valid frame the radio received, in arrival order.
struct ReceivedFrame {
    Bytes frame;
    /// The NRCP command (bytes 13-14), or connectionRequest for the connection request.
    std::uint16_t command = connectionRequest;
    /// Identity requests: the mode byte.
    std::optional<std::uint8_t> mode;
    /// Memory reads and writes: the address and the length field.
    std::optional<std::uint32_t> address;
    std::optional<std::uint16_t> length;

    bool operator==(const ReceivedFrame&) const = default;
};

/// A short text for a received frame, for asserting the order of a conversation:
/// "connect", "preamble", "identity 4", "read 85000", "write 694+200", "capability", "closing",
/// or "command 0xNNNN" for anything else.
std::string describe(const ReceivedFrame& frame);

/// Bytes the radio puts on the wire in answer to one request.
struct Emission {
    /// How many of the bytes passed to receive() had arrived when the request was complete.
    std::size_t inputEnd = 0;
    /// Silence before these bytes on top of the radio's turnaround.
    Duration pause{};
    Bytes bytes;
};

/// The radio's half of the protocol, without any notion of time or wire: bytes in, replies out.
///
/// It parses incoming bytes as NRNP frames and checks every one as a radio must (requestFault():
/// header bytes, frame checksum, NRCP framing, length fields and checksum, known command and its
/// data length). A frame that fails, a length byte below 12 and bytes outside any frame are not
/// answered and are recorded as violations; the radio then resynchronises on the next 0x7E. Once
/// connected it answers identity requests by mode (the identity frame for modes 4 and 0, a short
/// C5 81 reply otherwise; mode 0 also ends a cold start and mode 7 unlocks writes), the ZP5Ki
/// preamble (a ZP5K ignores it), memory reads (200-byte blocks; a ZP5Ki stays silent for reads
/// that start in its four unreadable ranges), capability requests, block writes (stored only
/// while unlocked; a locked radio refuses them with result 01 and byte 21 = 00) and the closing
/// request, which ends the session and locks writes again.
class SimulatedRadio {
public:
    /// A radio of `model` holding `memory` (130,000 bytes; shorter is padded with 0xFF, longer is
    /// cut). It starts warm and connected to nothing, with the default identity of its model.
    explicit SimulatedRadio(RadioModel model, Bytes memory = {});

    RadioModel model() const { return model_; }

    /// The 130,000 bytes of memory; tests may change them between sessions.
    Bytes& memory() { return memory_; }
    const Bytes& memory() const { return memory_; }

    /// The frame sent in answer to identity requests of modes 4 and 0.
    const Bytes& identity() const { return identity_; }
    /// Attaches another radio from now on, as far as its identity goes.
    void setIdentity(Bytes frame) { identity_ = std::move(frame); }

    FaultPlan& faults() { return faults_; }
    const FaultPlan& faults() const { return faults_; }

    /// Feeds bytes that arrived from the cable; returns what the radio sends back, in order.
    std::vector<Emission> receive(const std::uint8_t* data, std::size_t size);

    /// Turns the radio off and on: session and partial input dropped, writes locked, cold start
    /// (address 0 reads as all 0xFF until a wake request, identity mode 0), power restored after
    /// a power loss, and the identity replaced if the fault plan names another radio.
    void powerCycle();

    bool connected() const { return connected_; }
    bool writesUnlocked() const { return unlocked_; }
    bool cold() const { return cold_; }
    bool poweredOff() const { return poweredOff_; }
    /// True once the cable-pulled fault fired; ports then fail every read with EIO.
    bool cablePulled() const { return cablePulled_; }
    /// Pulls the cable now.
    void pullCable() { cablePulled_ = true; }
    /// Plugs the cable in again: bytes reach the radio, ports read normally, and whatever part of
    /// a request the radio held is dropped. The radio keeps its power and memory.
    void plugCableIn();

    /// Every well-formed request received since the radio was made (or the log was cleared), in
    /// order.
    const std::vector<ReceivedFrame>& received() const { return received_; }
    /// describe() of each received frame.
    std::vector<std::string> conversation() const;
    /// How many received frames carried `command` (and `mode`, when given).
    std::size_t countReceived(std::uint16_t command,
                              std::optional<std::uint8_t> mode = std::nullopt) const;
    /// Everything received that broke the frame or packet layout, in order, since the radio was
    /// made. clearLog() leaves it, so a violation is never lost.
    const std::vector<Violation>& violations() const { return violations_; }
    /// How many violations were recorded.
    std::size_t rejectedFrames() const { return violations_.size(); }
    /// Block writes whose bytes were stored (acknowledged while unlocked).
    std::size_t storedWrites() const { return storedWrites_; }
    /// Forgets the received requests.
    void clearLog();

private:
    void refuse(std::string reason, Bytes bytes);
    void skip(Bytes bytes);
    void handleFrame(const Bytes& frame, std::size_t inputEnd, std::vector<Emission>& out);
    std::optional<Bytes> answer(const ReceivedFrame& request);
    Bytes answerRead(const ReceivedFrame& request, std::uint32_t lengthOverride, bool overridden);
    Bytes answerWrite(const ReceivedFrame& request);

    RadioModel model_;
    Bytes memory_;
    Bytes identity_;
    FaultPlan faults_;
    Bytes input_;
    std::vector<ReceivedFrame> received_;
    std::vector<int> faultMatches_;
    int cableMatches_ = 0;
    std::vector<Violation> violations_;
    /// True from a violation until the next well-formed frame: skipped bytes belong to it.
    bool resynchronising_ = false;
    std::size_t storedWrites_ = 0;
    bool connected_ = false;
    bool unlocked_ = false;
    bool cold_ = false;
    bool poweredOff_ = false;
    bool cablePulled_ = false;
};

/// True for a ZP5Ki read that starts in one of the four ranges the radio does not answer:
/// 85200-85599, 96000-98799, 109000-110399, 120800-124199.
bool inUnreadableRange(std::uint32_t address);

}  // namespace ferrolink::sim
